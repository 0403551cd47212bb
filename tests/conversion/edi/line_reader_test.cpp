#include "conversion/edi/line_reader.h"

#include "conversion/conversion_error.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora {
namespace {

using test::TempDir;

// Reads the bytes a line may be read past its end by promise; with the
// address sanitizer, a broken promise stops the test here.
std::string_view TouchTail(std::string_view line) {
  volatile char sink = 0;
  for (std::size_t i = 0; i < LineReader::kReadableTail; ++i)
    sink = sink ^ line.data()[line.size() + i];
  return line;
}

// Every line the reader gives until AtEnd, then checks that reading on yields
// empty lines.
std::vector<std::string> ReadAll(const std::string &bytes, std::size_t blockSize) {
  TempDir dir;
  LineReader reader(blockSize);
  reader.Open(dir.Write("in.edi", bytes));
  std::vector<std::string> lines;
  while (!reader.AtEnd())
    lines.emplace_back(TouchTail(reader.ReadLine()));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(TouchTail(reader.ReadLine()), "");
  EXPECT_TRUE(reader.AtEnd());
  reader.Close();
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReaderTest, SplitsLinesByTheLineRules) {
  using namespace std::string_literals;
  const std::string block(128 * 1024, 'x'); // one read block
  struct Case {
    const char *name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"LF LF leaves an empty line", "a\n\nb", {"a", "", "b"}},
      {"all three ends mixed", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
      {"CR CR LF leaves an empty line", "a\r\r\nb", {"a", "", "b"}},
      {"no final CR", "a\r\nb", {"a", "b"}},
      {"empty file", "", {}},
      {"only CR LF", "\r\n", {""}},
      {"0x1A ends the input", "a\r\nb\x1A\r\nc\r\n", {"a", "b"}},
      {"0x1A after the last line end", "a\r\n\x1A", {"a"}},
      {"only 0x1A bytes", "\x1A\x1A\x1A", {}},
      {"NUL bytes are data", "a\0b\r\n"s, {"a\0b"s}},
      {"line longer than a block", block + block + "y\r\nz", {block + block + "y", "z"}},
      {"CR at the end of a block, LF in the next",
       std::string(block.size() - 2, 'x') + "a\r\nb",
       {std::string(block.size() - 2, 'x') + "a", "b"}},
      {"CR at the end of a block, LF-led lines in the next",
       std::string(block.size() - 1, 'x') + "\r\n\nb\n",
       {std::string(block.size() - 1, 'x'), "", "b"}},
      {"CR ends the file after a full block", block.substr(1) + "\r", {block.substr(1)}},
      {"0x1A in the second block", block + "tail\x1A" "after", {block + "tail"}},
      {"the file ends with a block and no line end", block + block, {block + block}},
      {"a line end closes the first block exactly", block.substr(2) + "\r\nlast",
       {block.substr(2), "last"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.bytes, LineReader::kDefaultBlockSize), c.lines);
    // Small blocks: lines end at, across and just before block edges.
    for (const std::size_t blockSize : {1, 2, 3, 7, 16}) {
      SCOPED_TRACE(blockSize);
      EXPECT_EQ(ReadAll(c.bytes, blockSize), c.lines);
    }
  }
}

TEST(LineReaderTest, ReadingPastTheEndYieldsEmptyLines) {
  TempDir dir;
  LineReader reader;
  reader.Open(dir.Write("in.edi", "only\r\n"));
  EXPECT_EQ(reader.ReadLine(), "only");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(LineReaderTest, OpenFailuresCarryTheSystemsReason) {
  TempDir dir;
  struct Case {
    const char *name;
    std::string path;
    const char *message;
  } cases[] = {
      {"missing file", dir / "missing.edi", "File not found"},
      {"a file used as a folder", dir.Write("file", "x") + "/in.edi", "Invalid filename"},
#ifdef _WIN32
      {"missing folder", dir / "missing/in.edi", "Invalid filename"},
#else
      {"missing folder", dir / "missing/in.edi", "File not found"},
      {"a name too long", dir / std::string(300, 'n'), "Invalid filename"},
#endif
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    LineReader reader;
    try {
      reader.Open(c.path);
      ADD_FAILURE() << "opened";
    } catch (const ConversionError &error) {
      EXPECT_EQ(error.Message(), "Cannot read \"" + c.path + "\": " + c.message);
    }
  }
}

} // namespace
} // namespace velmora
