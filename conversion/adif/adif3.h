#ifndef VELMORA_CONVERSION_ADIF_ADIF3_H
#define VELMORA_CONVERSION_ADIF_ADIF3_H

// The second output format: standard ADIF 3.1 for every logbook that reads it,
// where the first one is DX4WIN's own dialect.

#include "conversion/conversion_options.h"
#include "conversion/edi/field_cursor.h"
#include "conversion/edi/header.h"
#include "conversion/edi/qso_line.h"
#include "conversion/adif/record_writing.h"
#include "conversion/locator/locator.h"
#include "conversion/text/decoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// How many records left out a piece of data, by reason.
struct Adif3Omissions {
  std::int64_t NoMode = 0;         ///< the mode code is none of 1-9
  std::int64_t NotALocator = 0;    ///< a locator wanted for the record is not one
  std::int64_t Transliterated = 0; ///< text had to become printable ASCII
};

/// One line a kind of omission that happened, for the user.
std::vector<std::string> Adif3OmissionNotes(const Adif3Omissions &omissions);

/// Turns QSO lines into ADIF 3 records, as RecordTranslator does for DX4WIN.
class Adif3Translator {
public:
  /// decoding: how the log's text is read (the user's comment and contest id
  /// are read as UTF-8 where valid, else Latin-1).
  Adif3Translator(const HeaderInfo &header, const ConversionOptions &options,
                  const TextDecoding &decoding = {true, TextEncoding::Windows1252});

  /// The most bytes Translate can write for this line.
  /// A byte of the line may become four letters (Windows-1251's Shcha, SHCH).
  std::size_t Room(std::string_view qsoLine) const { return fixedRoom_ + 4 * qsoLine.size(); }

  /// Writes the record for qsoLine into out, which has Room(qsoLine) bytes;
  /// returns its end, or nullptr when the line is skipped: Skipped() says why.
  char *Translate(std::string_view qsoLine, char *out, bool readablePast = false);

  /// Why the last line Translate skipped makes no record.
  NoRecord Skipped() const { return skipped_; }
  /// How many records had a 3-digit time, written with its leading zero.
  std::int64_t ShortTimes() const { return shortTimes_; }

  const Adif3Omissions &Omissions() const { return omissions_; }

private:
  // A field of the line as printable ASCII: the text itself, or its
  // transliteration, upper-cased like the line, kept in scratch (readable
  // past its end like the line's own fields).
  std::string_view Printable(std::string_view text, std::string &scratch);

  QsoLine line_;
  TextDecoding decoding_;
  MovableText bandField_;  // every field of a record that the header decides:
  MovableText ownFields_;  // STATION_CALLSIGN, MY_GRIDSQUARE, NOTES
  MovableText lastFields_; // COMMENT, CONTEST_ID, <EOR>
  std::size_t fixedRoom_;
  bool serialSent_, serialReceived_, wwl_, qrb_;
  bool ownLocatorMissing_;   // the own locator is wanted but is none
  bool headerTransliterated_; // a text from the header or the user changed
  std::optional<LocatorDistances> distances_; // none: no DISTANCE
  bool transliterated_ = false;
  std::string scratch_[2];
  Adif3Omissions omissions_;
  NoRecord skipped_ = NoRecord::None;
  std::int64_t shortTimes_ = 0;
};

} // namespace velmora

#endif
