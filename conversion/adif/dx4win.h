#ifndef VELMORA_CONVERSION_ADIF_DX4WIN_H
#define VELMORA_CONVERSION_ADIF_DX4WIN_H

// The designed output: the ADIF dialect DX4WIN imports.

#include "conversion/conversion_options.h"
#include "conversion/edi/field_cursor.h"
#include "conversion/edi/header.h"
#include "conversion/edi/qso_line.h"
#include "conversion/adif/record_writing.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

/// The three lines that open every output file.
std::array<std::string_view, 3> OutputHeaderLines();

/// Turns QSO lines into ADIF record lines for one log: what the header and the
/// switches decide is worked out once, and nothing is allocated per line once
/// the longest line has been seen.
class RecordTranslator {
public:
  RecordTranslator(const HeaderInfo &header, const ConversionOptions &options);

  /// The most bytes Translate can write for this line.
  std::size_t Room(std::string_view qsoLine) const { return fixedRoom_ + qsoLine.size(); }

  /// Writes the record for qsoLine into out, which has Room(qsoLine) bytes.
  /// Returns the end of the record, or nullptr when the line is skipped:
  /// Skipped() says why.
  /// readablePast: see QsoLine::Scan.
  char *Translate(std::string_view qsoLine, char *out, bool readablePast = false);

  /// Why the last line Translate skipped makes no record.
  NoRecord Skipped() const { return skipped_; }
  /// How many records had a 3-digit time, written with its leading zero.
  std::int64_t ShortTimes() const { return shortTimes_; }

private:
  QsoLine line_;
  MovableText bandField_;    // the whole band (or frequency) field
  MovableText qrbOpening_;   // the comment's text before the points, with QRB
  MovableText fixedComment_; // the whole comment field without QRB; may be empty
  std::size_t fixedRoom_;    // Room but for the line
  bool serialSent_;
  bool serialReceived_;
  bool wwl_;
  bool qrb_;
  NoRecord skipped_ = NoRecord::None;
  std::int64_t shortTimes_ = 0;
};

/// Translates one line into record (reused). Returns false when the line is
/// skipped. Sets up a translator per call: for single lines and tests.
bool TranslateRecord(std::string_view qsoLine, const HeaderInfo &header,
                     const ConversionOptions &options, std::string &record);

} // namespace velmora

#endif
