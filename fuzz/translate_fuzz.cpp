// Any QSO line with any switches: the record is a row of well-formed fields
// whose lengths count their data, closed by <EOR>, and it is byte for byte
// what a plain, slow reading of the rules gives. The same translator serves
// every input, so state left from an earlier (longer) line would show.
#include "conversion/adif/adif3.h"
#include "conversion/adif/dx4win.h"
#include "conversion/text/byte_text.h"
#include "fuzz/fuzz_support.h"

#include <array>
#include <map>

namespace {

using velmora::fuzz::Check;

// Upper-cased without spaces before the first NUL, as the translation sees it,
// by the plain string routines the header scan uses.
std::string Normalized(std::string_view line) {
  std::string text(line);
  velmora::RemoveSpacesInPlace(text);
  velmora::UpperCaseInPlace(text);
  return text;
}

bool Digits(std::string_view text, std::size_t shortest, std::size_t longest) {
  return text.size() >= shortest && text.size() <= longest &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The rules read plainly: string operations, no scanning tricks.
std::string Expected(std::string_view line, const velmora::HeaderInfo &header,
                     const velmora::ConversionOptions &options) {
  static const char *const modes[] = {"SSB", "CW", "SSB", "CW", "AM", "FM", "RTTY", "SSTV", "ATV"};
  const std::string text = Normalized(line);
  std::string out;
  const auto field = [&out](const char *name, std::string_view data) {
    out += std::string("<") + name + ":" + std::to_string(data.size()) + ">";
    out.append(data).append(" ");
  };
  std::string_view rest = text;
  const auto take = [&rest] {
    const auto end = rest.find(';');
    if (end == std::string_view::npos)
      return std::string_view();
    const auto field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return field;
  };
  // Date and time are fields: eight digits are the whole date, six get their
  // century; a time of three digits gets its leading zero.
  const auto date = take();
  if (date.size() == 8)
    field("QSO_DATE", date);
  else
    field("QSO_DATE", (date.substr(0, 2) < "60" ? "20" : "19") + std::string(date));
  const auto time = take();
  field("TIME_ON", (time.size() == 3 ? "0" : "") + std::string(time));
  field("CALL", take());
  if (header.Band == "3CM")
    out += "<FREQ:5>10000 ";
  else
    field("BAND", header.Band);
  if (!rest.empty() && rest[0] >= '1' && rest[0] <= '9')
    field("MODE", modes[rest[0] - '1']);
  take();
  field("RST_SENT", take());
  const auto sent = take();
  if (options.PutSerialSent)
    field("STX", sent);
  field("RST_RCVD", take());
  const auto received = take();
  if (options.PutSerialReceived)
    field("SRX", received);
  take();
  const auto locator = take();
  if (options.PutWwl)
    field("GRIDSQUARE", locator);
  const auto points = std::string(take());
  std::string comment = header.CommentPrefix;
  if (options.CommentQrb)
    comment += "QRB:" + points + "km";
  else if (!comment.empty() && comment.back() == '|')
    comment.pop_back();
  if (!comment.empty())
    field("COMMENT", comment);
  return out + "<EOR>";
}

// Reads "<NAME:n>" + n bytes + " " fields up to the closing <EOR>.
void CheckFields(std::string_view rest) {
  while (rest != "<EOR>") {
    Check(rest.starts_with('<'), "field does not start with <");
    const auto colon = rest.find(':');
    const auto close = rest.find('>');
    Check(colon != std::string_view::npos && close != std::string_view::npos && colon < close,
          "field header malformed");
    std::size_t length = 0;
    for (char c : rest.substr(colon + 1, close - colon - 1)) {
      Check(c >= '0' && c <= '9', "length is not a number");
      length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    rest.remove_prefix(close + 1);
    Check(rest.size() > length && rest[length] == ' ', "length does not match the data");
    rest.remove_prefix(length + 1);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace velmora;
  if (size < 2)
    return 0;
  static const std::array<std::string, 4> bands = {"2M", "3CM", "", "1.2M"};
  static const std::array<std::string, 4> prefixes = {"", "Call:QX1ABC|", "Tnx fer QSO|",
                                                      "QTH:Gr\xC3\xBC\xC3\x9F" "e|"};
  ConversionOptions options;
  options.PutSerialSent = data[0] & 1;
  options.PutSerialReceived = data[0] & 2;
  options.PutWwl = data[0] & 4;
  options.CommentQrb = data[0] & 8;
  const HeaderInfo header{bands[data[1] % 4], prefixes[(data[1] >> 2) % 4], "[QSORECORDS;1]"};
  const auto line = fuzz::AsText(data + 2, size - 2);

  // One translator per header and switches, reused across inputs.
  static std::map<unsigned, RecordTranslator> translators;
  const unsigned key = (data[0] & 15u) << 8 | data[1] % 16u;
  auto &translator = translators.try_emplace(key, header, options).first->second;
  // Half the inputs as a line reader gives them: followed by bytes that may be
  // read and must not count.
  const bool readablePast = data[0] & 16;
  const std::string padded = std::string(line) + ";ERROR; ;;;;;;;;;";
  std::string room(translator.Room(line), '\0');
  const char *end = translator.Translate(std::string_view(padded).substr(0, line.size()),
                                         room.data(), readablePast);
  // Lines marked ERROR, and lines without a call, a time of 3-4 digits or a
  // date of 6 or 8 (the first three fields, each up to its ";") are no QSOs.
  const std::string normalized = Normalized(line);
  std::array<std::string_view, 3> head{};
  std::string_view rest = normalized;
  for (auto &part : head) {
    const auto end = rest.find(';');
    if (end == std::string_view::npos)
      break;
    part = rest.substr(0, end);
    rest.remove_prefix(end + 1);
  }
  const bool noQso = head[2].empty() || !Digits(head[1], 3, 4) ||
                     !(Digits(head[0], 6, 6) || Digits(head[0], 8, 8));
  const bool skipped = line.find("ERROR") != std::string_view::npos || noQso;
  Check((end == nullptr) == skipped, "skip rule broken");
  if (end == nullptr)
    return 0;
  const std::string record(static_cast<const char *>(room.data()), end);
  Check(record == Expected(line, header, options), "record differs from the plain reading");
  CheckFields(record);

  // The same line in ADIF 3: skipped alike, well-formed, printable ASCII only.
  HeaderInfo adif3Header = header;
  adif3Header.BandLine = "PBand=2m";
  adif3Header.OwnLocator = data[1] & 64 ? "JO91AB" : "JO9";
  adif3Header.OwnQth = prefixes[(data[1] >> 2) % 4];
  static std::map<unsigned, Adif3Translator> adif3Translators;
  // Half of them read the line as Windows-1251, where one byte may become
  // four letters.
  const TextDecoding decoding = data[1] & 128 ? TextDecoding::Forced(TextEncoding::Windows1251)
                                              : TextDecoding{true, TextEncoding::Windows1252};
  auto &adif3 = adif3Translators
                    .try_emplace(key | (data[1] & 192u) << 10, adif3Header, options, decoding)
                    .first->second;
  std::string adif3Room(adif3.Room(line), '\0');
  const char *adif3End = adif3.Translate(std::string_view(padded).substr(0, line.size()),
                                         adif3Room.data(), readablePast);
  Check(adif3End != nullptr, "ADIF 3 skipped a line the DX4WIN format keeps");
  const std::string adif3Record(static_cast<const char *>(adif3Room.data()), adif3End);
  CheckFields(adif3Record);
  for (const char c : adif3Record)
    Check(c >= 0x20 && c <= 0x7E, "ADIF 3 wrote a byte that is not printable ASCII");
  return 0;
}
