#include "conversion/adif_output.h"

#include "conversion/text_ops.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

namespace velmora {
namespace {

// Pieces for mode codes 1..9; other codes write no mode.
constexpr std::array<std::string_view, 9> kModePieces{
    "<MODE:3>SSB ", "<MODE:2>CW ", "<MODE:3>SSB ", "<MODE:2>CW ",  "<MODE:2>AM ",
    "<MODE:2>FM ",  "<MODE:4>RTTY ", "<MODE:4>SSTV ", "<MODE:3>ATV ",
};

// Writes into room the caller has made; the per-line path then needs no
// capacity checks and no allocation.
class RecordOutput {
public:
  explicit RecordOutput(char *at) : at_(at) {}
  void Put(std::string_view text) {
    if (!text.empty())
      std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void PutNumber(std::size_t value) { at_ = std::to_chars(at_, at_ + 20, value).ptr; }
  char *End() const { return at_; }

  // The one field writer: the length always counts the bytes actually written.
  // The data may come in parts, so a comment is never assembled in a temporary.
  void Field(std::string_view name, std::initializer_list<std::string_view> data) {
    std::size_t length = 0;
    for (const auto part : data)
      length += part.size();
    Put("<");
    Put(name);
    Put(":");
    PutNumber(length);
    Put(">");
    for (const auto part : data)
      Put(part);
    Put(" ");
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
  // Fields are a few bytes long: a plain scan beats a library call here.
  for (std::size_t at = 0; at < rest.size(); ++at) {
    if (rest[at] == ';') {
      const auto field = rest.substr(0, at);
      rest.remove_prefix(at + 1);
      return field;
    }
  }
  return {};
}

std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
  return first < text.size() ? text.substr(first, count) : std::string_view();
}

} // namespace

std::array<std::string_view, 3> OutputHeaderLines() {
  return {"Electronic Data Interchange to ADIF for DX4WIN data converter",
          "Version 1.00 VELMORA EDI to ADIF converter", "<EOH>"};
}

bool TranslateRecord(std::string_view qsoLine, const HeaderInfo &header,
                     const ConversionOptions &options, std::string &record) {
  // Loggers mark broken QSOs with ERROR in capitals; such a line is no contact.
  if (Contains(qsoLine, "ERROR"))
    return false;

  // Reused between calls so that the per-line loop does not allocate.
  thread_local std::string normalized;
  NormalizeQsoLine(qsoLine, normalized);
  std::string_view rest = normalized;

  record.resize(kFixedRoom + normalized.size() + header.Band.size() + header.CommentPrefix.size());
  RecordOutput out(record.data());
  // Two-digit years: 00..59 are this century, 60..99 the last.
  const bool thisCentury = rest.substr(0, 2).compare("60") < 0;
  out.Put("<QSO_DATE:8>");
  out.Put(thisCentury ? "20" : "19");
  out.Put(rest.substr(0, 6));
  out.Put(" <TIME_ON:4>");
  out.Put(Characters(rest, 7, 4));
  out.Put(" ");
  rest = Characters(rest, 12, std::string_view::npos);

  out.Field("CALL", {TakeField(rest)});
  if (header.Band == "3CM")
    out.Put("<FREQ:5>10000 "); // ADIF has no band name for 3 cm
  else
    out.Field("BAND", {header.Band});

  if (!rest.empty() && rest.front() >= '1' && rest.front() <= '9')
    out.Put(kModePieces[static_cast<std::size_t>(rest.front() - '1')]);
  rest = Characters(rest, 2, std::string_view::npos);

  out.Field("RST_SENT", {TakeField(rest)});
  if (const auto serial = TakeField(rest); options.PutSerialSent)
    out.Field("STX", {serial});
  out.Field("RST_RCVD", {TakeField(rest)});
  if (const auto serial = TakeField(rest); options.PutSerialReceived)
    out.Field("SRX", {serial});
  TakeField(rest); // the received exchange is not converted
  if (const auto locator = TakeField(rest); options.PutWwl)
    out.Field("GRIDSQUARE", {locator});
  const auto points = TakeField(rest);

  // The comment's closing "|" is dropped; with QRB it ends in "km" instead.
  if (options.CommentQrb) {
    out.Field("COMMENT", {header.CommentPrefix, "QRB:", points, "km"});
  } else {
    std::string_view comment = header.CommentPrefix;
    if (comment.ends_with('|'))
      comment.remove_suffix(1);
    if (!comment.empty())
      out.Field("COMMENT", {comment});
  }
  out.Put("<EOR>");
  record.resize(static_cast<std::size_t>(out.End() - record.data()));
  return true;
}

} // namespace velmora
