#include "conversion/adif_output.h"

#include "conversion/text_ops.h"

#include <charconv>
#include <initializer_list>

namespace velmora {
namespace {

// Pieces for mode codes 1..9; other codes write no mode.
constexpr std::array<std::string_view, 9> kModePieces{
    "<MODE:3>SSB ", "<MODE:2>CW ", "<MODE:3>SSB ", "<MODE:2>CW ",  "<MODE:2>AM ",
    "<MODE:2>FM ",  "<MODE:4>RTTY ", "<MODE:4>SSTV ", "<MODE:3>ATV ",
};

// The one field writer: the length always counts the bytes actually written.
// The data may come in parts, so a comment is never assembled in a temporary.
void AppendField(std::string &record, std::string_view name,
                 std::initializer_list<std::string_view> data) {
  std::size_t length = 0;
  for (const auto part : data)
    length += part.size();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, length).ptr;
  record.append("<").append(name).append(":");
  record.append(digits, end).append(">");
  for (const auto part : data)
    record.append(part);
  record.append(" ");
}

// Takes the text before the next ";" off the front of rest. Without a ";" the
// field is empty and rest stays as it is.
std::string_view TakeField(std::string_view &rest) {
  const auto at = rest.find(';');
  if (at == std::string_view::npos)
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

bool TranslateRecord(std::string_view qsoLine, const HeaderInfo &header,
                     const ConversionOptions &options, std::string &record) {
  // Loggers mark broken QSOs with ERROR in capitals; such a line is no contact.
  if (Contains(qsoLine, "ERROR"))
    return false;

  // Reused between calls so that the per-line loop does not allocate.
  thread_local std::string normalized;
  normalized.assign(qsoLine);
  RemoveSpacesInPlace(normalized);
  UpperCaseInPlace(normalized);
  std::string_view rest = normalized;

  record.clear();
  // Two-digit years: 00..59 are this century, 60..99 the last.
  const bool thisCentury = rest.substr(0, 2).compare("60") < 0;
  record.append("<QSO_DATE:8>").append(thisCentury ? "20" : "19");
  record.append(rest.substr(0, 6)).append(" ");
  record.append("<TIME_ON:4>").append(Characters(rest, 7, 4)).append(" ");
  rest = Characters(rest, 12, std::string_view::npos);

  AppendField(record, "CALL", {TakeField(rest)});
  if (header.Band == "3CM")
    record.append("<FREQ:5>10000 "); // ADIF has no band name for 3 cm
  else
    AppendField(record, "BAND", {header.Band});

  if (!rest.empty() && rest.front() >= '1' && rest.front() <= '9')
    record.append(kModePieces[static_cast<std::size_t>(rest.front() - '1')]);
  rest = Characters(rest, 2, std::string_view::npos);

  AppendField(record, "RST_SENT", {TakeField(rest)});
  if (const auto serial = TakeField(rest); options.PutSerialSent)
    AppendField(record, "STX", {serial});
  AppendField(record, "RST_RCVD", {TakeField(rest)});
  if (const auto serial = TakeField(rest); options.PutSerialReceived)
    AppendField(record, "SRX", {serial});
  TakeField(rest); // the received exchange is not converted
  if (const auto locator = TakeField(rest); options.PutWwl)
    AppendField(record, "GRIDSQUARE", {locator});
  const auto points = TakeField(rest);

  // The comment's closing "|" is dropped; with QRB it ends in "km" instead.
  if (options.CommentQrb) {
    AppendField(record, "COMMENT", {header.CommentPrefix, "QRB:", points, "km"});
  } else {
    std::string_view comment = header.CommentPrefix;
    if (comment.ends_with('|'))
      comment.remove_suffix(1);
    if (!comment.empty())
      AppendField(record, "COMMENT", {comment});
  }
  record.append("<EOR>");
  return true;
}

} // namespace velmora
