/*
 * Turns the QSO lines of one log into ADIF 3 records, written straight into the caller's buffer.
 * The constructor prepares the texts that are the same in every record, from the header and the
 * options; Translate then puts them between the fields of each line. The caller provides
 * Room(qsoLine) bytes first, and asks Skipped() after a nullptr. Counts of left-out or changed
 * data build up over the run, and Adif3OmissionNotes words them for the user.
 */
#include "conversion/adif/adif3.h"

#include "conversion/adif/adif3_band.h"
#include "conversion/edi/field_cursor.h"
#include "conversion/text/ascii.h"
#include "conversion/text/byte_text.h"

#include <charconv>

namespace velmora {
namespace {

std::string Plural(std::int64_t count, const char *what) {
  return std::to_string(count) + (count == 1 ? " record " : " records ") + what;
}

} // namespace

// The result is empty when nothing was left out or changed.
std::vector<std::string> Adif3OmissionNotes(const Adif3Omissions &omissions) {
  std::vector<std::string> notes;
  if (omissions.NoMode > 0)
    notes.push_back(Plural(omissions.NoMode, "without MODE: the log gives no mode code 1-9"));
  if (omissions.NotALocator > 0)
    notes.push_back(Plural(omissions.NotALocator,
                           "without a locator that is not one (GRIDSQUARE, MY_GRIDSQUARE or "
                           "DISTANCE left out)"));
  if (omissions.Transliterated > 0)
    notes.push_back(Plural(omissions.Transliterated, "with text made printable ASCII"));
  return notes;
}

Adif3Translator::Adif3Translator(const HeaderInfo &header, const ConversionOptions &options,
                                 const TextDecoding &decoding)
    : decoding_(decoding), serialSent_(options.PutSerialSent), serialReceived_(options.PutSerialReceived),
      wwl_(options.PutWwl), qrb_(options.CommentQrb) {
  bool changed = false;
  // Collects in changed whether any of these texts had to be altered. Header texts are read with
  // the log's decoding, the user's own with the default one.
  const auto printable = [&changed](std::string_view text, const TextDecoding &decoding) {
    std::string out;
    changed |= AppendPrintableAscii(text, out, decoding);
    return out;
  };
  const TextDecoding user; // what a window or a command line gives
  bandField_ = MovableText(FieldText("BAND", ReadAdif3Band(header).Band));
  std::string own;
  if (options.CommentUsedCall && !header.OwnCall.empty())
    own += FieldText("STATION_CALLSIGN", printable(header.OwnCall, decoding_));
  const bool ownIsLocator = IsLocator(header.OwnLocator);
  if (options.CommentOwnWwl && ownIsLocator)
    own += FieldText("MY_GRIDSQUARE", header.OwnLocator);
  if (options.CommentOwnQth && !header.OwnQth.empty())
    own += FieldText("NOTES", "QTH: " + printable(header.OwnQth, decoding_));
  ownFields_ = MovableText(std::move(own));
  std::string last;
  if (!options.CommonComment.empty())
    last += FieldText("COMMENT", printable(options.CommonComment, user));
  if (!options.ContestId.empty())
    last += FieldText("CONTEST_ID", printable(options.ContestId, user));
  // Holds at least the end-of-record tag, so it has to be the last text put into a record.
  lastFields_ = MovableText(last + "<EOR>");
  // Translate starts each record from this flag, so one altered fixed text counts against every
  // record written.
  headerTransliterated_ = changed;

  // An empty own locator is no omission; one that is present but invalid counts against every
  // record.
  ownLocatorMissing_ =
      (options.CommentOwnWwl || options.CommentQrb) && !header.OwnLocator.empty() && !ownIsLocator;
  // Worked out once a run: trigonometry per record would double its time.
  if (ownIsLocator && qrb_)
    distances_.emplace(header.OwnLocator);
  // The fixed texts of a record with a move's overrun each (about 600 bytes),
  // plus what the header decided; Room adds the line's data, grown by its
  // transliteration.
  fixedRoom_ = 1024 + bandField_.View().size() + ownFields_.View().size() +
               lastFields_.View().size();
}

// The result points into text or into scratch, and in the second case lasts until that scratch is
// used again. Two values needed at once therefore take two scratches.
std::string_view Adif3Translator::Printable(std::string_view text, std::string &scratch) {
  if (IsPrintableAscii(text))
    return text;
  transliterated_ = true;
  scratch.clear();
  AppendPrintableAscii(text, scratch, decoding_);
  UpperCaseInPlace(scratch); // as the rest of the line: "Köln" is KOLN, not KoLN
  // Taken before the padding, so that the zero bytes are readable but not part of the value.
  const std::size_t size = scratch.size();
  scratch.append(kMove, '\0'); // keeps its capacity from line to line
  return {scratch.data(), size};
}

// A skipped line returns before any counter changes and before anything is written to out.
char *Adif3Translator::Translate(std::string_view qsoLine, char *out, bool readablePast) {
  if (!line_.Scan(qsoLine, readablePast)) {
    skipped_ = NoRecord::MarkedError;
    return nullptr;
  }
  FieldCursor fields(line_);
  std::string_view date, time, call; // no QSO without them: see RecordTranslator
  if (const NoRecord reason = fields.TakeHead(date, time, call); reason != NoRecord::None)
      [[unlikely]] {
    skipped_ = reason;
    return nullptr;
  }
  transliterated_ = headerTransliterated_;
  // Front looks at the mode's first byte while the field is still current; Take then moves past
  // it.
  const unsigned char mode = fields.Front();
  fields.Take();
  // The declarators are initialised in order, so they have to follow the order of the fields in
  // the line. "2;599;001;57;123;;JO62QM" gives sent 599 and 001, received 57 and 123, an empty
  // exchange and the locator JO62QM.
  const std::string_view rstSent = fields.Take(), serialSent = fields.Take(),
                         rstReceived = fields.Take(), serialReceived = fields.Take(),
                         exchange = fields.Take(), locator = fields.Take();

  RecordOutput record(out);
  // Both are digits only.
  if (date.size() == 8) {
    record.Put("<QSO_DATE:8>");
  } else if (FieldCursor::ThisCentury(date)) {
    // The tag already promises eight digits, so a six-digit date gets its century here: 030520
    // becomes 20030520.
    record.Put("<QSO_DATE:8>20");
  } else {
    record.Put("<QSO_DATE:8>19");
  }
  record.PutMoved(date);
  record.Put(" <TIME_ON:4>");
  // The tag promises four digits: 905 is written as 0905.
  if (time.size() == 3) {
    record.Put("0");
    ++shortTimes_;
  }
  record.PutMoved(time);
  record.Put(" ");
  // scratch_[0] can serve one field after another because each value is written before the next is
  // made.
  record.Field("<CALL:", Printable(call, scratch_[0]));
  record.PutMoved(bandField_.View());
  if (const ModePiece *piece = ModePieceFor(mode)) {
    record.PutMoved(piece->text, piece->size);
  } else {
    ++omissions_.NoMode;
  }
  if (!rstSent.empty())
    record.Field("<RST_SENT:", Printable(rstSent, scratch_[0]));
  if (!rstReceived.empty())
    record.Field("<RST_RCVD:", Printable(rstReceived, scratch_[0]));
  if (serialSent_ && !serialSent.empty()) {
    if (AllDigits(serialSent))
      record.Field("<STX:", serialSent);
    else
      record.Field("<STX_STRING:", Printable(serialSent, scratch_[0]));
  }
  if (serialReceived_) {
    // A numeric serial is SRX; the exchange, after a serial that is not a
    // number, goes to SRX_STRING.
    const bool numeric = AllDigits(serialReceived);
    if (numeric)
      record.Field("<SRX:", serialReceived);
    // substr(0, 0) is empty but still points into the line, where a default string_view would hold
    // a null pointer.
    const std::string_view first =
        Printable(numeric ? serialReceived.substr(0, 0) : serialReceived, scratch_[0]);
    const std::string_view second = Printable(exchange, scratch_[1]);
    if (!first.empty() || !second.empty()) {
      const bool both = !first.empty() && !second.empty();
      record.Put("<SRX_STRING:");
      // The length counts the joining space: serial 12A and exchange F05 make "<SRX_STRING:7>12A
      // F05".
      record.PutLength(first.size() + second.size() + (both ? 1 : 0));
      record.Put(">");
      record.PutMoved(first);
      if (both)
        record.Put(" ");
      record.PutMoved(second);
      record.Put(" ");
    }
  }
  const bool isLocator = IsLocator(locator);
  if (wwl_ && isLocator)
    record.Field("<GRIDSQUARE:", locator);
  record.PutMoved(ownFields_.View());
  if (distances_ && isLocator) { // QRB wanted and the own locator is one
    // The length precedes the digits in the output, so they are formatted here first: 57 km
    // becomes "<DISTANCE:2>57". This array has no padding for an overrun, hence PutExact.
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, distances_->Km(locator)).ptr;
    record.Put("<DISTANCE:");
    record.PutLength(static_cast<std::size_t>(end - digits));
    record.Put(">");
    record.PutExact(digits, static_cast<std::size_t>(end - digits));
    record.Put(" ");
  }
  record.PutMoved(lastFields_.View());

  // Counts a record once, even when both its own and the other station's locator are invalid. An
  // empty locator in the line is not counted.
  if (ownLocatorMissing_ || (!locator.empty() && !isLocator && (wwl_ || qrb_)))
    ++omissions_.NotALocator;
  // Also once a record, however many of its texts were altered.
  if (transliterated_)
    ++omissions_.Transliterated;
  return record.End();
}

} // namespace velmora
