#include "conversion/adif_output.h"

#include "conversion/text_ops.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace velmora {
namespace {

// Pieces for mode codes 1..9; other codes write no mode.
constexpr std::array<std::string_view, 9> kModePieces{
    "<MODE:3>SSB ", "<MODE:2>CW ", "<MODE:3>SSB ", "<MODE:2>CW ",  "<MODE:2>AM ",
    "<MODE:2>FM ",  "<MODE:4>RTTY ", "<MODE:4>SSTV ", "<MODE:3>ATV ",
};

// Fields are a few bytes long, and a library call per field costs more than
// the copy: short copies are done inline as two overlapping fixed-size moves.
inline void Copy(char *to, const char *from, std::size_t size) {
  if (size >= 8 && size <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + size - 8, &tail, 8);
  } else if (size >= 4 && size < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + size - 4, &tail, 4);
  } else if (size > 0 && size < 4) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  } else if (size > 16) {
    std::memcpy(to, from, size);
  }
}

// Writes into room the caller has made; the per-line path then needs no
// capacity checks and no allocation.
class RecordOutput {
public:
  explicit RecordOutput(char *at) : at_(at) {}
  void Put(std::string_view text) {
    Copy(at_, text.data(), text.size());
    at_ += text.size();
  }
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
  char *End() const { return at_; }

  // The one field writer: the length always counts the bytes actually written.
  // opening is "<NAME:"; the data may come in parts, so a comment is never
  // assembled in a temporary.
  void Field(std::string_view opening, std::initializer_list<std::string_view> data) {
    std::size_t length = 0;
    for (const auto part : data)
      length += part.size();
    Put(opening);
    PutLength(length);
    *at_++ = '>';
    for (const auto part : data)
      Put(part);
    *at_++ = ' ';
  }

private:
  char *at_;
};

// Room for every fixed text of a record: the names, markers and lengths of all
// pieces (about 300 bytes); the data adds at most the line, band and prefix.
constexpr std::size_t kFixedRoom = 512;

// Takes the text before the next ";" off the front of rest. Without a ";" the
// field is empty and rest stays as it is.
std::string_view TakeField(std::string_view &rest) {
  // Fields are a few bytes long: std::find's unrolled scan beats a memchr call.
  const auto at = static_cast<std::size_t>(std::find(rest.begin(), rest.end(), ';') - rest.begin());
  if (at == rest.size())
    return {};
  const auto field = rest.substr(0, at);
  rest.remove_prefix(at + 1);
  return field;
}

std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
  return first < text.size() ? text.substr(first, count) : std::string_view();
}

} // namespace

std::array<std::string_view, 3> OutputHeaderLines() {
  return {"Electronic Data Interchange to ADIF for DX4WIN data converter",
          "Version 1.00 VELMORA EDI to ADIF converter", "<EOH>"};
}

std::size_t RecordRoom(std::string_view qsoLine, const HeaderInfo &header) {
  return kFixedRoom + qsoLine.size() + header.Band.size() + header.CommentPrefix.size();
}

bool TranslateRecord(std::string_view qsoLine, const HeaderInfo &header,
                     const ConversionOptions &options, std::string &record) {
  record.resize(RecordRoom(qsoLine, header));
  const char *end = TranslateRecordInto(qsoLine, header, options, record.data());
  record.resize(end ? static_cast<std::size_t>(end - record.data()) : 0);
  return end != nullptr;
}

char *TranslateRecordInto(std::string_view qsoLine, const HeaderInfo &header,
                          const ConversionOptions &options, char *out) {
  // Loggers mark broken QSOs with ERROR in capitals; such a line is no contact.
  if (Contains(qsoLine, "ERROR"))
    return nullptr;

  // Reused between calls so that the per-line loop does not allocate.
  thread_local std::string normalized;
  NormalizeQsoLine(qsoLine, normalized);
  std::string_view rest = normalized;

  RecordOutput record(out);
  // Two-digit years: 00..59 are this century, 60..99 the last. The first two
  // bytes sort below "60" as unsigned bytes; a shorter text sorts first.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(rest[at]); };
  const bool thisCentury = rest.empty() || byte(0) < '6' ||
                           (byte(0) == '6' && (rest.size() == 1 || byte(1) < '0'));
  record.Put("<QSO_DATE:8>");
  record.Put(thisCentury ? "20" : "19");
  record.Put(rest.substr(0, 6));
  record.Put(" <TIME_ON:4>");
  record.Put(Characters(rest, 7, 4));
  record.Put(" ");
  rest = Characters(rest, 12, std::string_view::npos);

  record.Field("<CALL:", {TakeField(rest)});
  if (header.Band == "3CM")
    record.Put("<FREQ:5>10000 "); // ADIF has no band name for 3 cm
  else
    record.Field("<BAND:", {header.Band});

  if (!rest.empty() && rest.front() >= '1' && rest.front() <= '9')
    record.Put(kModePieces[static_cast<std::size_t>(rest.front() - '1')]);
  rest = Characters(rest, 2, std::string_view::npos);

  record.Field("<RST_SENT:", {TakeField(rest)});
  if (const auto serial = TakeField(rest); options.PutSerialSent)
    record.Field("<STX:", {serial});
  record.Field("<RST_RCVD:", {TakeField(rest)});
  if (const auto serial = TakeField(rest); options.PutSerialReceived)
    record.Field("<SRX:", {serial});
  TakeField(rest); // the received exchange is not converted
  if (const auto locator = TakeField(rest); options.PutWwl)
    record.Field("<GRIDSQUARE:", {locator});
  const auto points = TakeField(rest);

  // The comment's closing "|" is dropped; with QRB it ends in "km" instead.
  if (options.CommentQrb) {
    record.Field("<COMMENT:", {header.CommentPrefix, "QRB:", points, "km"});
  } else {
    std::string_view comment = header.CommentPrefix;
    if (comment.ends_with('|'))
      comment.remove_suffix(1);
    if (!comment.empty())
      record.Field("<COMMENT:", {comment});
  }
  record.Put("<EOR>");
  return record.End();
}

} // namespace velmora
