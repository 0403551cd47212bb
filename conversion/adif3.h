#ifndef VELMORA_CONVERSION_ADIF3_H
#define VELMORA_CONVERSION_ADIF3_H

// The second output format: standard ADIF 3.1 for every logbook that reads it,
// where the first one is DX4WIN's own dialect.

#include "conversion/conversion_options.h"
#include "conversion/edi_header.h"
#include "conversion/qso_line.h"
#include "conversion/record_fields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The ADIF version whose band and mode tables the format follows.
inline constexpr char kAdif3Version[] = "3.1.6";

/// ADIF's band name ("2m") for the value of a PBand line: a frequency with
/// "," or "." as decimal mark and MHz (the default) or GHz, or an ADIF band
/// name. Empty when it lies in no band.
std::string_view Adif3BandFor(std::string_view value);

/// A Maidenhead locator of 2, 4, 6 or 8 characters (AA, AA00, AA00AA,
/// AA00AA00: A-R, digits, A-X, digits), in either case.
bool IsLocator(std::string_view text);

/// Whole kilometres, rounded down, between the centres of two locators on a
/// sphere of radius 6371 km.
std::int64_t LocatorDistanceKm(std::string_view from, std::string_view to);

/// Appends text as printable ASCII (32-126): decoded as UTF-8 where valid,
/// else Latin-1; letters lose their diacritics, a few become two letters
/// (ß ss, æ ae, œ oe, þ th), control characters a space, anything else "?".
/// True when anything had to change.
bool AppendPrintableAscii(std::string_view text, std::string &out);

/// The header: a line of free text naming the program and the log, the
/// header fields, <EOH>. createdAt: seconds since 1970-01-01 UTC.
std::vector<std::string> Adif3HeaderLines(std::string_view logName, std::int64_t createdAt);

/// When an output is made: SOURCE_DATE_EPOCH when it is set to a number of
/// seconds, so that outputs can be reproduced, else now.
std::int64_t CreationTime();

/// How many records left out a piece of data, by reason.
struct Adif3Omissions {
  std::int64_t NoMode = 0;         ///< the mode code is none of 1-9
  std::int64_t NotALocator = 0;    ///< a locator wanted for the record is not one
  std::int64_t Transliterated = 0; ///< text had to become printable ASCII
};

/// One line a kind of omission that happened, for the user.
std::vector<std::string> Adif3OmissionNotes(const Adif3Omissions &omissions);

/// An angle by its sine and cosine.
struct SineCosine {
  double sin, cos;
};

/// Turns QSO lines into ADIF 3 records, as RecordTranslator does for DX4WIN.
class Adif3Translator {
public:
  Adif3Translator(const HeaderInfo &header, const ConversionOptions &options);

  /// The most bytes Translate can write for this line.
  std::size_t Room(std::string_view qsoLine) const { return fixedRoom_ + 2 * qsoLine.size(); }

  /// Writes the record for qsoLine into out, which has Room(qsoLine) bytes;
  /// returns its end, or nullptr when the line is skipped (ERROR, no call).
  char *Translate(std::string_view qsoLine, char *out, bool readablePast = false);

  const Adif3Omissions &Omissions() const { return omissions_; }

private:
  // A field of the line as printable ASCII: the text itself, or its
  // transliteration, upper-cased like the line, kept in scratch (readable
  // past its end like the line's own fields).
  std::string_view Printable(std::string_view text, std::string &scratch);

  QsoLine line_;
  MovableText bandField_;  // every field of a record that the header decides:
  MovableText ownFields_;  // STATION_CALLSIGN, MY_GRIDSQUARE, NOTES
  MovableText lastFields_; // COMMENT, CONTEST_ID, <EOR>
  std::size_t fixedRoom_;
  bool serialSent_, serialReceived_, wwl_, qrb_;
  bool ownLocatorMissing_;   // the own locator is wanted but is none
  bool headerTransliterated_; // a text from the header or the user changed
  double ownLongitude_ = 0; // radians
  SineCosine ownLatitude_{0, 1};
  // Latitudes of the rows of six-character locators, and the differences of
  // their columns' longitudes from the own one.
  std::vector<SineCosine> rows_, columns_; // empty: no DISTANCE
  bool transliterated_ = false;
  std::string scratch_[2];
  Adif3Omissions omissions_;
};

} // namespace velmora

#endif
