#ifndef VELMORA_CONVERSION_EDI_HEADER_H
#define VELMORA_CONVERSION_EDI_HEADER_H

// The EDI log's header: the band, the own station and the records line.

#include "conversion/conversion_options.h"
#include "conversion/edi/line_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <functional>

namespace velmora {

/// What the header scan learns for the whole log.
struct HeaderInfo {
  std::string Band;          ///< ADIF band name, empty when none was recognised
  std::string CommentPrefix; ///< empty, or ending in "|"
  std::string RecordsLine;   ///< the [QSORecords;N] line upper-cased; empty when none came
  std::string RecordsLineAsWritten = {}; ///< the same line as the log writes it, for notes
  // The own station's data whole, for formats with a field for each; each
  // from the last line that gives it.
  std::string BandLine = {};  ///< the last PBand line the scan's band test took, trimmed
  std::string OwnCall = {};       ///< PCall, spaces removed, upper-cased
  std::string OwnLocator = {};    ///< PWWLo, spaces removed, upper-cased
  std::string OwnQth = {};        ///< PAdr1, trimmed
  std::string ContestName = {};   ///< TName, trimmed: the contest's name as the log gives it
  bool LooksLikeEdi = false;      ///< a [REG1TEST or a PBand line came
};

/// The ADIF band for the value of a PBand line (upper-cased, spaces removed);
/// empty when it names no band we convert.
std::string_view BandFor(std::string_view value);

/// Tells whether a PBand value names a band, for formats that read bands their
/// own way.
using BandTest = std::function<bool(std::string_view value)>;

/// Reads header lines up to and including the [QSORecords line, or to the end of
/// the input when there is none. BandLine is the last PBand line whose value
/// (trimmed, after its "=") passes takesBand; with no test, the last PBand line.
HeaderInfo ScanHeader(LineSource &source, const ConversionOptions &options,
                      const BandTest &takesBand = {});

/// The declared number of QSO lines; throws ConversionError when the count text
/// is not an integer. Decimal and hexadecimal ($, X, 0X) forms are accepted.
std::int32_t ReadRecordCount(std::string_view recordsLine);
/// The same; nothing when the count text is not an integer.
std::optional<std::int32_t> ParseRecordCount(std::string_view recordsLine);
/// The count text of the records line: after its first ";", its first "]"
/// left out; empty when the line has no ";".
std::string RecordCountText(std::string_view recordsLine);

} // namespace velmora

#endif
