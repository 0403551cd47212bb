// Any header: the scan ends, its result keeps its shape, and a count either
// parses or fails with the integer message.
#include "conversion/conversion_error.h"
#include "conversion/edi_header.h"
#include "fuzz/fuzz_support.h"

#include <set>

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
  reader.Open(fuzz::WriteScratch("header", fuzz::AsText(data + 1, size - 1)));

  const HeaderInfo header = ScanHeader(reader, options);
  static const std::set<std::string> kBandNames = {
      "", "6M", "4M", "2M", "1.2M", "70CM", "33CM", "23CM", "13CM", "9CM", "6CM", "3CM"};
  fuzz::Check(kBandNames.count(header.Band) == 1, "unknown band name");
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
