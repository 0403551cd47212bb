#include "conversion/adif_output.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

namespace velmora {
namespace {

// Texts are copied in 16-byte moves, the last one running past the text's end:
// a library call per field costs more than the copy. The source must be
// readable and the target writable up to the next multiple of 16; what lands
// past the end is overwritten by the next piece or lies beyond the record.
constexpr std::size_t kMove = 16;
static_assert(QsoLine::kReadableTail >= kMove);

// Room for every fixed text of a record: the names, markers and lengths of all
// pieces (about 300 bytes), plus a move's overrun; the data adds at most the
// line and the texts worked out from the header.
constexpr std::size_t kFixedRoom = 512;

// Pieces for mode codes 1..9, each in a whole move; other codes write no mode.
struct ModePiece {
  char text[kMove];
  std::size_t size;
};
constexpr ModePiece Mode(std::string_view text) {
  ModePiece piece{{}, text.size()};
  std::copy(text.begin(), text.end(), piece.text);
  return piece;
}
constexpr std::array<ModePiece, 9> kModePieces{
    Mode("<MODE:3>SSB "), Mode("<MODE:2>CW "),   Mode("<MODE:3>SSB "),
    Mode("<MODE:2>CW "),  Mode("<MODE:2>AM "),   Mode("<MODE:2>FM "),
    Mode("<MODE:4>RTTY "), Mode("<MODE:4>SSTV "), Mode("<MODE:3>ATV "),
};

std::string FieldText(std::string_view name, std::string_view data) {
  std::string text = "<";
  text.append(name).append(":").append(std::to_string(data.size())).append(">");
  return text.append(data).append(" ");
}

// Writes into room the caller has made; the per-line path then needs no
// capacity checks and no allocation.
class RecordOutput {
public:
  explicit RecordOutput(char *at) : at_(at) {}

  // A literal: its size is known here, so the copy becomes a few stores.
  template <std::size_t N> void Put(const char (&text)[N]) {
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
  }
  // A text readable up to the next multiple of kMove past its end.
  void PutMoved(const char *text, std::size_t size) {
    std::memcpy(at_, text, kMove); // nearly every text fits in one
    for (std::size_t done = kMove; done < size; done += kMove)
      std::memcpy(at_ + done, text + done, kMove);
    at_ += size;
  }
  void PutMoved(std::string_view text) { PutMoved(text.data(), text.size()); }
  void PutLength(std::size_t value) {
    if (value < 10) { // nearly every field
      *at_++ = static_cast<char>('0' + value);
    } else if (value < 100) {
      *at_++ = static_cast<char>('0' + value / 10);
      *at_++ = static_cast<char>('0' + value % 10);
    } else {
      at_ = std::to_chars(at_, at_ + 20, value).ptr;
    }
  }
  // The length always counts the bytes actually written.
  template <std::size_t N> void Field(const char (&opening)[N], std::string_view data) {
    Put(opening);
    PutLength(data.size());
    *at_++ = '>';
    PutMoved(data);
    *at_++ = ' ';
  }
  char *End() const { return at_; }

private:
  char *at_;
};

// The record's fields start at byte 12.
constexpr std::size_t kFieldsFrom = 12;
static_assert(kFieldsFrom < 64);

// Cuts the scanned line front to back, taking the separators off the bitmap
// one by one. Holds copies of what it reads, so that the compiler need not
// reload them after every byte written to the record.
class FieldCursor {
public:
  explicit FieldCursor(const QsoLine &line)
      : text_(line.Data()), size_(line.Size()), words_(line.Separators()),
        wordCount_((size_ + 63) / 64), at_(std::min(kFieldsFrom, size_)),
        bits_(wordCount_ > 0 ? words_[0] & ~std::uint64_t{0} << at_ : 0) {}

  std::size_t Size() const { return size_; }
  unsigned char At(std::size_t at) const { return static_cast<unsigned char>(text_[at]); }
  /// Up to count bytes from first on, wherever the cursor is.
  std::string_view Characters(std::size_t first, std::size_t count) const {
    first = std::min(first, size_);
    return {text_ + first, std::min(count, size_ - first)};
  }

  /// The next byte, or 0 at the end of the line.
  unsigned char Front() const { return at_ < size_ ? static_cast<unsigned char>(text_[at_]) : 0; }

  /// The text before the next ";", which is passed. Without a ";" the field is
  /// empty and the cursor stays where it is.
  std::string_view Take() {
    if (bits_ == 0 && !NextWord())
      return {text_ + at_, 0};
    const std::size_t end = base_ + static_cast<unsigned>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    const std::string_view field(text_ + at_, end - at_);
    at_ = end + 1;
    return field;
  }

private:
  bool NextWord() {
    while (base_ + 64 < 64 * wordCount_) {
      base_ += 64;
      bits_ = words_[base_ / 64];
      if (bits_ != 0)
        return true;
    }
    return false;
  }

  const char *text_;
  std::size_t size_;
  const std::uint64_t *words_;
  std::size_t wordCount_;
  std::size_t at_;
  std::size_t base_ = 0; // the first byte of the bitmap word at hand
  std::uint64_t bits_;   // the separators of that word not yet passed
};

} // namespace

RecordTranslator::MovableText::MovableText(std::string text) : size_(text.size()) {
  text.resize(size_ + kMove);
  bytes_ = std::move(text);
}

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
  if (!line_.Scan(qsoLine, readablePast))
    return nullptr;
  // Locals, for the same reason as in FieldCursor.
  const bool serialSent = serialSent_, serialReceived = serialReceived_, wwl = wwl_, qrb = qrb_;
  const std::string_view bandField = bandField_.View(), qrbOpening = qrbOpening_.View(),
                         fixedComment = fixedComment_.View();

  FieldCursor fields(line_);
  const std::size_t size = fields.Size();
  // The call starts after the date and time. Without one the line is no QSO
  // (a blank line, a placeholder of separators, a stub): a record of it would
  // be stored as a junk contact.
  const std::string_view call = fields.Take();
  if (call.empty())
    return nullptr;

  RecordOutput record(out);
  // Two-digit years: 00..59 are this century, 60..99 the last. The first two
  // bytes sort below "60" as unsigned bytes; a shorter text sorts first.
  const bool thisCentury =
      fields.At(0) < '6' || (fields.At(0) == '6' && (size == 1 || fields.At(1) < '0'));
  // Short lines declare what they hold, so no field swallows the next one.
  const std::string_view date = fields.Characters(0, 6);
  record.Put("<QSO_DATE:");
  record.PutLength(2 + date.size());
  record.Put(">");
  if (thisCentury)
    record.Put("20");
  else
    record.Put("19");
  record.PutMoved(date);
  record.Put(" ");
  record.Field("<TIME_ON:", fields.Characters(7, 4));

  record.Field("<CALL:", call);
  record.PutMoved(bandField);

  if (const auto mode = fields.Front(); mode >= '1' && mode <= '9')
    record.PutMoved(kModePieces[static_cast<std::size_t>(mode - '1')].text,
                    kModePieces[static_cast<std::size_t>(mode - '1')].size);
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
