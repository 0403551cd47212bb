// The block reader must split any bytes exactly as a plain reading of the whole
// input in memory does, whatever the block size; UTF-16 with a byte-order
// mark as its text decoded at once.
#include "conversion/edi/line_reader.h"
#include "fuzz/fuzz_support.h"

#include <vector>

namespace {

std::vector<std::string> PlainLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // CR LF, a lone CR and a lone LF each end a line.
    const auto end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(at));
      break;
    }
    lines.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
    if (bytes[end] == '\r' && at < bytes.size() && bytes[at] == '\n')
      ++at;
  }
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace velmora;
  if (size == 0)
    return 0;
  const std::size_t blockSize = 1 + data[0] % 64;
  const auto bytes = fuzz::AsText(data + 1, size - 1);
  const auto path = fuzz::WriteScratch("lines", bytes);

  LineReader reader(blockSize);
  reader.Open(path);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) {
    const auto line = reader.ReadLine();
    // Lines may be read a little past their end: the sanitizer checks it.
    volatile char sink = 0;
    for (std::size_t i = 0; i < LineReader::kReadableTail; ++i)
      sink = sink ^ line.data()[line.size() + i];
    lines.emplace_back(line);
    fuzz::Check(lines.size() <= 2 * bytes.size() + 1, "more lines than bytes");
  }
  fuzz::Check(lines == PlainLines(fuzz::PlainText(bytes)), "lines differ from a plain reading");
  fuzz::Check(reader.ReadLine().empty() && reader.AtEnd(), "reading past the end gives data");
  reader.Close();
  return 0;
}
