#ifndef VELMORA_CONVERSION_EDI_HEADER_H
#define VELMORA_CONVERSION_EDI_HEADER_H

#include "conversion/conversion_options.h"
#include "conversion/line_io.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

/// What the header scan learns for the whole log.
struct HeaderInfo {
  std::string Band;          ///< ADIF band name, empty when none was recognised
  std::string CommentPrefix; ///< empty, or ending in "|"
  std::string RecordsLine;   ///< the [QSORecords;N] line upper-cased; empty when none came
  // What the ADIF 3 format takes from the header, each from the last line
  // that gives it.
  std::string Adif3Band = {};     ///< ADIF 3 band name ("2m"), empty when none was read
  std::string Adif3BandLine = {}; ///< the PBand line it was read from, trimmed
  std::string OwnCall = {};       ///< PCall, spaces removed, upper-cased
  std::string OwnLocator = {};    ///< PWWLo, spaces removed, upper-cased
  std::string OwnQth = {};        ///< PAdr1, trimmed
};

/// The ADIF band for the value of a PBand line (upper-cased, spaces removed);
/// empty when it names no band we convert.
std::string_view BandFor(std::string_view value);

/// Reads header lines up to and including the [QSORecords line, or to the end of
/// the input when there is none.
HeaderInfo ScanHeader(LineSource &source, const ConversionOptions &options);

/// The declared number of QSO lines; throws ConversionError when the count text
/// is not an integer. Decimal and hexadecimal ($, X, 0X) forms are accepted.
std::int32_t ReadRecordCount(std::string_view recordsLine);

} // namespace velmora

#endif
