#include "conversion/edi/header.h"

#include "conversion/conversion_error.h"
#include "conversion/text/byte_text.h"

#include <array>
#include <optional>
#include <utility>

namespace velmora {
namespace {

// Header keys are matched anywhere in the upper-cased line, as older loggers
// wrote them with odd spacing and case.
constexpr std::string_view kBandKey = "PBAND";
constexpr std::string_view kCallKey = "PCALL";
constexpr std::string_view kLocatorKey = "PWWLO";
constexpr std::string_view kAddressKey = "PADR1";
constexpr std::string_view kContestNameKey = "TNAME=";
constexpr std::string_view kRecordsMarker = "[QSORECORDS";
constexpr std::string_view kLogMarker = "[REG1TEST";

// The line keeps only what follows its first "=", without spaces.
void KeepValue(std::string &line) {
  if (const auto at = line.find('='); at != std::string::npos)
    line.erase(0, at + 1);
  RemoveSpacesInPlace(line);
}

void AppendPiece(std::string &comment, std::string_view label, std::string_view value) {
  comment.append(label).append(value).append("|");
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::uint32_t> HexDigitValue(char c) {
  if (IsDecimalDigit(c))
    return static_cast<std::uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F')
    return static_cast<std::uint32_t>(c - 'A' + 10);
  return std::nullopt;
}

// The hex form is the raw 32 bits, so 80000000..FFFFFFFF read as negative.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  std::uint32_t bits = 0;
  int significant = 0;
  for (const char c : digits) {
    const auto value = HexDigitValue(c);
    if (!value)
      return std::nullopt;
    if (significant > 0 || *value != 0)
      ++significant;
    if (significant > 8)
      return std::nullopt;
    bits = bits << 4 | *value;
  }
  return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty())
    return std::nullopt;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsDecimalDigit(c))
      return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit)
      return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  if (text.starts_with('$') || text.starts_with('X'))
    return ParseHex(text.substr(1));
  if (text.starts_with("0X"))
    return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

// The own station's values whole, whatever the other keys on the line; a
// later line giving a value wins.
void KeepStation(std::string_view raw, std::string_view upper, const BandTest &takesBand,
                 HeaderInfo &info) {
  const std::string_view value = Trim(AfterFirst(raw, '='));
  const auto compact = [&value] {
    std::string text(value);
    RemoveSpacesInPlace(text);
    UpperCaseInPlace(text);
    return text;
  };
  if (Contains(upper, kBandKey) && (!takesBand || takesBand(value)))
    info.BandLine = Trim(raw);
  if (Contains(upper, kCallKey) && !value.empty())
    info.OwnCall = compact();
  if (Contains(upper, kLocatorKey) && !value.empty())
    info.OwnLocator = compact();
  if (Contains(upper, kAddressKey) && !value.empty())
    info.OwnQth = value;
  // Only a line of its own: "TNAME" inside another key's value is no name.
  if (upper.starts_with(kContestNameKey) && !value.empty())
    info.ContestName = value;
}

} // namespace

std::string_view BandFor(std::string_view value) {
  // The current IARU Region 1 handbook names 2 m and 70 cm "145 MHz" and
  // "435 MHz"; older editions and many loggers write 144 and 432.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kBands{{
      {"50MHZ", "6M"},    {"70MHZ", "4M"},    {"144MHZ", "2M"},   {"145MHZ", "2M"},
      {"220MHZ", "1.2M"}, {"432MHZ", "70CM"}, {"435MHZ", "70CM"}, {"900MHZ", "33CM"},
      {"1,3GHZ", "23CM"}, {"1.3GHZ", "23CM"},
      {"2,3GHZ", "13CM"}, {"2.3GHZ", "13CM"}, {"3,4GHZ", "9CM"},  {"3.4GHZ", "9CM"},
      {"5,7GHZ", "6CM"},  {"5.7GHZ", "6CM"},  {"10GHZ", "3CM"},
  }};
  for (const auto &[text, band] : kBands) {
    if (text == value)
      return band;
  }
  return {};
}

HeaderInfo ScanHeader(LineSource &source, const ConversionOptions &options,
                      const BandTest &takesBand) {
  HeaderInfo info;
  std::string comment;
  std::string line;
  // A log may end without a records line; the reader would then yield empty
  // lines for ever, so the end of the input ends the scan too.
  while (!source.AtEnd()) {
    const std::string_view raw = source.ReadLine();
    line.assign(raw);
    UpperCaseInPlace(line);
    KeepStation(raw, line, takesBand, info);
    if (Contains(line, kLogMarker) || Contains(line, kBandKey))
      info.LooksLikeEdi = true;
    // Each test sees the line as the tests before it left it.
    if (Contains(line, kBandKey)) {
      KeepValue(line);
      // A later unknown band does not undo a recognised one.
      if (const auto band = BandFor(line); !band.empty())
        info.Band = band;
    }
    if (options.CommentUsedCall && Contains(line, kCallKey)) {
      KeepValue(line);
      AppendPiece(comment, "Call:", line);
    }
    if (options.CommentOwnWwl && Contains(line, kLocatorKey)) {
      KeepValue(line);
      AppendPiece(comment, "Loc:", line);
    }
    // The QTH keeps the case and inner spaces the operator typed.
    if (options.CommentOwnQth && Contains(line, kAddressKey))
      AppendPiece(comment, "QTH:", Trim(AfterFirst(raw, '=')));
    if (Contains(line, kRecordsMarker)) {
      info.RecordsLine = std::move(line);
      info.RecordsLineAsWritten.assign(raw);
      break;
    }
  }
  if (!options.CommonComment.empty())
    AppendPiece(comment, "", options.CommonComment);
  info.CommentPrefix = std::move(comment);
  return info;
}

std::string RecordCountText(std::string_view recordsLine) {
  if (recordsLine.find(';') == std::string_view::npos)
    return {};
  std::string count(AfterFirst(recordsLine, ';'));
  if (const auto bracket = count.find(']'); bracket != std::string::npos)
    count.erase(bracket, 1);
  return count;
}

std::optional<std::int32_t> ParseRecordCount(std::string_view recordsLine) {
  if (recordsLine.find(';') == std::string_view::npos)
    return std::nullopt;
  return ParseInteger(RecordCountText(recordsLine));
}

std::int32_t ReadRecordCount(std::string_view recordsLine) {
  // Without a ";" the whole line is what was to be converted.
  std::string count(AfterFirst(recordsLine, ';'));
  if (const auto bracket = count.find(']'); bracket != std::string::npos)
    count.erase(bracket, 1);
  const auto value = ParseInteger(count);
  if (!value)
    throw ConversionError("'" + count + "' is not a valid integer value");
  return *value;
}

} // namespace velmora
