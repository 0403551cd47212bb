#ifndef VELMORA_CONVERSION_ADIF_OUTPUT_H
#define VELMORA_CONVERSION_ADIF_OUTPUT_H

#include "conversion/conversion_options.h"
#include "conversion/edi_header.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora {

/// The three lines that open every output file.
std::array<std::string_view, 3> OutputHeaderLines();

/// Builds the ADIF record line for one QSO line into record (reused, so the
/// per-line loop does not allocate). Returns false when the line is skipped.
bool TranslateRecord(std::string_view qsoLine, const HeaderInfo &header,
                     const ConversionOptions &options, std::string &record);

} // namespace velmora

#endif
