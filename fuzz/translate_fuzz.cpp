// Any QSO line with any switches: the record is a row of well-formed fields
// whose lengths count their data, closed by <EOR>.
#include "conversion/adif_output.h"
#include "fuzz/fuzz_support.h"

#include <array>

namespace {

using velmora::fuzz::Check;

// Upper-cased without spaces before the first NUL, as the translation sees it.
std::string Normalized(std::string_view line) {
  std::string text;
  bool pastNul = false;
  for (char c : line) {
    pastNul = pastNul || c == '\0';
    if (c == ' ' && !pastNul)
      continue;
    text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return text;
}

std::string_view Part(std::string_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string_view();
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

  std::string record;
  const bool written = TranslateRecord(line, header, options, record);
  Check(written == (line.find("ERROR") == std::string_view::npos), "skip rule broken");
  if (!written)
    return 0;

  // Date and time are written with fixed lengths whatever follows them.
  const std::string text = Normalized(line);
  const std::string opening = std::string("<QSO_DATE:8>") +
                              (text.substr(0, 2) < "60" ? "20" : "19") +
                              std::string(Part(text, 0, 6)) + " <TIME_ON:4>" +
                              std::string(Part(text, 7, 4)) + " ";
  Check(std::string_view(record).starts_with(opening), "date and time pieces differ");
  CheckFields(std::string_view(record).substr(opening.size()));
  return 0;
}
