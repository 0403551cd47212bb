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

// A file that starts with a UTF-16 byte-order mark is its text in UTF-8: the
// whole input decoded at once, lone surrogates and a last odd byte as U+FFFD.
std::string PlainText(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 2 || !((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)))
    return std::string(bytes);
  const bool little = byte(0) == 0xFF;
  std::vector<char32_t> units;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    units.push_back(little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1));
  std::u32string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      text += 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else {
      text += u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : u;
    }
  }
  if (bytes.size() % 2 == 1)
    text += 0xFFFD;
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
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
  fuzz::Check(lines == PlainLines(PlainText(bytes)), "lines differ from a plain reading");
  fuzz::Check(reader.ReadLine().empty() && reader.AtEnd(), "reading past the end gives data");
  reader.Close();
  return 0;
}
