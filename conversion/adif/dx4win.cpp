#include "conversion/adif/dx4win.h"

#include "conversion/edi/field_cursor.h"
#include "conversion/adif/record_writing.h"

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

// Room for every fixed text of a record: the names, markers and lengths of all
// pieces (about 300 bytes), plus a move's overrun; the data adds at most the
// line and the texts worked out from the header.
constexpr std::size_t kFixedRoom = 512;

} // namespace

std::array<std::string_view, 3> OutputHeaderLines() {
  return {"Electronic Data Interchange to ADIF for DX4WIN data converter",
          "Version 1.00 VELMORA EDI to ADIF converter", "<EOH>"};
}

RecordTranslator::RecordTranslator(const HeaderInfo &header, const ConversionOptions &options)
    : serialSent_(options.PutSerialSent), serialReceived_(options.PutSerialReceived),
      wwl_(options.PutWwl), qrb_(options.CommentQrb) {
  // ADIF has no band name for 3 cm.
  bandField_ = MovableText(header.Band == "3CM" ? "<FREQ:5>10000 " : FieldText("BAND", header.Band));
  // The comment's closing "|" is dropped; with QRB it ends in "km" instead.
  qrbOpening_ = MovableText(header.CommentPrefix + "QRB:");
  std::string_view comment = header.CommentPrefix;
  if (comment.ends_with('|'))
    comment.remove_suffix(1);
  fixedComment_ = MovableText(comment.empty() ? std::string() : FieldText("COMMENT", comment));
  fixedRoom_ = kFixedRoom + bandField_.View().size() + qrbOpening_.View().size() +
               fixedComment_.View().size();
}

char *RecordTranslator::Translate(std::string_view qsoLine, char *out, bool readablePast) {
  // Loggers mark broken QSOs with ERROR in capitals; such a line is no contact.
  if (!line_.Scan(qsoLine, readablePast)) {
    skipped_ = NoRecord::MarkedError;
    return nullptr;
  }
  // Locals, for the same reason as in FieldCursor.
  const bool serialSent = serialSent_, serialReceived = serialReceived_, wwl = wwl_, qrb = qrb_;
  const std::string_view bandField = bandField_.View(), qrbOpening = qrbOpening_.View(),
                         fixedComment = fixedComment_.View();

  FieldCursor fields(line_);
  // A line without a call, a time or a date (a blank line, a placeholder of
  // separators, a stub) is no QSO: a record of it would be stored as a junk
  // contact.
  std::string_view date, time, call;
  if (const NoRecord reason = fields.TakeHead(date, time, call); reason != NoRecord::None)
      [[unlikely]] {
    skipped_ = reason;
    return nullptr;
  }

  RecordOutput record(out);
  if (date.size() == 8) [[unlikely]] {
    record.Put("<QSO_DATE:8>");
  } else if (FieldCursor::ThisCentury(date)) {
    record.Put("<QSO_DATE:8>20");
  } else {
    record.Put("<QSO_DATE:8>19");
  }
  record.PutMoved(date);
  record.Put(" <TIME_ON:4>");
  if (time.size() == 3) [[unlikely]] {
    record.Put("0");
    ++shortTimes_;
  }
  record.PutMoved(time);
  record.Put(" ");

  record.Field("<CALL:", call);
  record.PutMoved(bandField);

  if (const ModePiece *mode = ModePieceFor(fields.Front()))
    record.PutMoved(mode->text, mode->size);
  fields.Take(); // a blank mode field must not cost the RST its first digit

  record.Field("<RST_SENT:", fields.Take());
  if (const auto serial = fields.Take(); serialSent)
    record.Field("<STX:", serial);
  record.Field("<RST_RCVD:", fields.Take());
  if (const auto serial = fields.Take(); serialReceived)
    record.Field("<SRX:", serial);
  fields.Take(); // the received exchange is not converted
  if (const auto locator = fields.Take(); wwl)
    record.Field("<GRIDSQUARE:", locator);
  const auto points = fields.Take();

  if (qrb) {
    record.Put("<COMMENT:");
    record.PutLength(qrbOpening.size() + points.size() + 2);
    record.Put(">");
    record.PutMoved(qrbOpening);
    record.PutMoved(points);
    record.Put("km ");
  } else {
    record.PutMoved(fixedComment);
  }
  record.Put("<EOR>");
  return record.End();
}

bool TranslateRecord(std::string_view qsoLine, const HeaderInfo &header,
                     const ConversionOptions &options, std::string &record) {
  RecordTranslator translator(header, options);
  record.resize(translator.Room(qsoLine));
  const char *end = translator.Translate(qsoLine, record.data());
  record.resize(end ? static_cast<std::size_t>(end - record.data()) : 0);
  return end != nullptr;
}

} // namespace velmora
