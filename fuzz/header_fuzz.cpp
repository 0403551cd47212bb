// Any header: the scan ends, its result keeps its shape, its band is the one a
// plain reading of the header gives, and a count either parses or fails with
// the integer message.
#include "conversion/conversion_error.h"
#include "conversion/edi/header.h"
#include "conversion/text/byte_text.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <map>

namespace {

// The band rules read plainly: whole lines split with string operations, each
// key line cut at "=" without spaces, the value looked up in the table; a later
// unknown value keeps the band; the header ends at the records marker as the
// key tests leave the line.
std::string PlainBand(std::string_view bytes, const velmora::ConversionOptions &options) {
  static const std::map<std::string, std::string> kBands = {
      {"50MHZ", "6M"},    {"70MHZ", "4M"},    {"144MHZ", "2M"},   {"145MHZ", "2M"},
      {"220MHZ", "1.2M"}, {"432MHZ", "70CM"}, {"435MHZ", "70CM"}, {"900MHZ", "33CM"},
      {"1,3GHZ", "23CM"}, {"1.3GHZ", "23CM"}, {"2,3GHZ", "13CM"}, {"2.3GHZ", "13CM"},
      {"3,4GHZ", "9CM"},  {"3.4GHZ", "9CM"},  {"5,7GHZ", "6CM"},  {"5.7GHZ", "6CM"},
      {"10GHZ", "3CM"}};
  const auto keepValue = [](std::string &line) {
    line = std::string(velmora::AfterFirst(line, '='));
    velmora::RemoveSpacesInPlace(line);
  };
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::string band;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    std::string line(bytes.substr(at, end - at));
    at = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && at < bytes.size() && bytes[at] == '\n')
      ++at;
    velmora::UpperCaseInPlace(line);
    if (velmora::Contains(line, "PBAND")) {
      keepValue(line);
      if (const auto found = kBands.find(line); found != kBands.end())
        band = found->second;
    }
    if (options.CommentUsedCall && velmora::Contains(line, "PCALL"))
      keepValue(line);
    if (options.CommentOwnWwl && velmora::Contains(line, "PWWLO"))
      keepValue(line);
    if (velmora::Contains(line, "[QSORECORDS"))
      break;
  }
  return band;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace velmora;
  if (size == 0)
    return 0;
  ConversionOptions options;
  options.CommentUsedCall = data[0] & 1;
  options.CommentOwnQth = data[0] & 2;
  options.CommentOwnWwl = data[0] & 4;
  if (data[0] & 8)
    options.CommonComment = "Tnx";
  LineReader reader(1 + data[0] % 32);
  const auto bytes = fuzz::AsText(data + 1, size - 1);
  reader.Open(fuzz::WriteScratch("header", bytes));

  const HeaderInfo header = ScanHeader(reader, options);
  fuzz::Check(header.Band == PlainBand(fuzz::PlainText(bytes), options),
              "band differs from the plain reading");
  fuzz::Check(header.CommentPrefix.empty() || header.CommentPrefix.ends_with('|'),
              "comment prefix without its closing bar");
  fuzz::Check(header.RecordsLine.empty() ||
                  header.RecordsLine.find("[QSORECORDS") != std::string::npos,
              "records line without its marker");
  fuzz::Check(!header.RecordsLine.empty() || reader.AtEnd(), "scan stopped early");
  if (!header.RecordsLine.empty()) {
    try {
      ReadRecordCount(header.RecordsLine);
    } catch (const ConversionError &error) {
      const std::string_view message = error.Message();
      fuzz::Check(message.starts_with("'") && message.ends_with("' is not a valid integer value"),
                  "unexpected count failure");
    }
  }
  return 0;
}
