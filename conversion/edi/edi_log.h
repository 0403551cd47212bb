#ifndef VELMORA_CONVERSION_EDI_EDI_LOG_H
#define VELMORA_CONVERSION_EDI_EDI_LOG_H

// Writing an EDI log: its header, its remarks, its QSO lines (15 fields,
// CR LF), and the line that ends it and tells it as ours.

#include "conversion/edi/edi_header.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class LineWriter;

/// One QSO line's fields as written.
struct EdiQsoLine {
  std::string Date;           ///< YYMMDD
  std::string Time;           ///< HHMM
  std::string Call;           ///< in capitals
  int ModeCode = 0;           ///< 1 SSB, 2 CW, 5 AM, 6 FM, 7 RTTY, 8 SSTV, 9 ATV, 0 other
  std::string RstSent, NumberSent, RstReceived, NumberReceived, Exchange, Locator;
  std::int64_t Points = 0;
  bool NewExchange = false, NewWwl = false, NewDxcc = false, Duplicate = false;
};

/// The line that ends a log VELMORA wrote.
inline constexpr std::string_view kOwnEndLine = "[END;VELMORA";

/// The EDI name of an ADIF band (in any case): "2m" is "144 MHz"; empty for
/// a band that has no Region 1 EDI name.
std::string_view EdiBandFor(std::string_view adifBand);

/// The EDI name a PBand value stands for as robots read it: its spacing,
/// case and decimal mark free ("1.3 GHz", "1,3GHZ"), the handbook's 145 and
/// 435 MHz, a bare number of MHz ("144"), a frequency within a band
/// ("1296 MHz", "10.368 GHz"); empty for a band no one can read.
std::string_view CanonicalEdiBand(std::string_view pband);

/// Where a band with an EDI name stands among them, lowest first; after
/// them all for any other.
int EdiBandOrder(std::string_view adifBand);

/// The QSO line, 15 fields, without its line end.
std::string FormatQsoLine(const EdiQsoLine &qso);

/// Writes the header lines, the remarks and the records line for lineCount lines.
void WriteEdiHeader(LineWriter &out, const EdiHeader &header, std::int64_t lineCount);
/// Writes the last line, naming the program and its version.
void WriteEdiEnd(LineWriter &out, std::string_view version);

/// True when the file at path reads as an EDI log: its first line that is
/// not blank holds "[REG1TEST" (as the line reader decodes it). It is read.
bool BeginsAsEdiLog(const std::string &path);

/// BeginsAsEdiLog for a regular file only: false for anything else, also a
/// pipe, which is never read.
bool LooksLikeEdiLog(const std::string &path);

/// "260606;1402": the date and time of an EDI log's first QSO line; empty
/// when it has none. A file that cannot be read throws ConversionError.
std::string FirstQsoOf(const std::string &path);

/// True when the file at path ends with a line VELMORA writes last; false
/// when it does not, or cannot be read.
bool IsOwnEdiLog(const std::string &path);

} // namespace velmora

#endif
