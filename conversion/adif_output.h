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

/// The most bytes TranslateRecordInto can write for this line.
std::size_t RecordRoom(std::string_view qsoLine, const HeaderInfo &header);

/// TranslateRecord straight into memory with RecordRoom bytes, such as an
/// output buffer. Returns the end of the record, or nullptr when the line is skipped.
char *TranslateRecordInto(std::string_view qsoLine, const HeaderInfo &header,
                          const ConversionOptions &options, char *out);

} // namespace velmora

#endif
