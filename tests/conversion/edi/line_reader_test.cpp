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

// UTF-16 units for code points, in either byte order, with the mark.
std::string Utf16(const std::u32string &text, bool littleEndian) {
  std::string bytes;
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  };
  unit(0xFEFF);
  for (const char32_t c : text) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return bytes;
}

// A log saved as "Unicode" by Windows Notepad (UTF-16 with a byte-order
// mark) reads as its text in UTF-8, in both byte orders and at every block
// size; anything else keeps its bytes.
TEST(LineReaderTest, ReadsUtf16WithAByteOrderMarkAsUtf8) {
  using namespace std::string_literals;
  const std::string block(3 * 4096, 'x'); // several of the decoder's reads at small blocks
  const std::u32string wideBlock(block.begin(), block.end());
  const struct {
    const char *name;
    std::u32string text;
    Lines lines;
  } cases[] = {
      {"a header and a QSO line", U"[REG1TEST;1]\r\nPBand=144 MHz\r\n030524;1405;QX1ABC;1;\r\n",
       {"[REG1TEST;1]", "PBand=144 MHz", "030524;1405;QX1ABC;1;"}},
      {"letters beyond ASCII, two bytes and three", U"PAdr1=K\u00F6ln \u0413.\u041A\u0410\u0412\u0410\u0420\u041D\u0410 \u20AC\n",
       {"PAdr1=K\xC3\xB6ln \xD0\x93.\xD0\x9A\xD0\x90\xD0\x92\xD0\x90\xD0\xA0\xD0\x9D\xD0\x90 \xE2\x82\xAC"}},
      {"a surrogate pair is one character", U"a\U0001F4FBb\r", {"a\xF0\x9F\x93\xBB" "b"}},
      {"lone surrogates are no character", U"a\xD800" U"b\xDC00" U"c", {"a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"}},
      {"a high surrogate at the end", U"a\xDBFF", {"a\xEF\xBF\xBD"}},
      {"U+001A ends the input", U"a\r\nb\x1A\r\nc", {"a", "b"}},
      {"NUL is data", U"a\0b"s, {"a\0b"s}},
      {"only the mark", U"", {}},
      {"lines across many blocks", wideBlock + U"\r\n" + wideBlock, {block, block}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool littleEndian : {true, false}) {
      SCOPED_TRACE(littleEndian ? "LE" : "BE");
      const std::string bytes = Utf16(c.text, littleEndian);
      EXPECT_EQ(ReadAll(bytes, LineReader::kDefaultBlockSize), c.lines);
      for (const std::size_t blockSize : {1, 2, 3, 7}) {
        SCOPED_TRACE(blockSize);
        EXPECT_EQ(ReadAll(bytes, blockSize), c.lines);
      }
    }
  }
  // A last odd byte is no character; a mark of one byte, or one that is not
  // at the start, is no mark.
  EXPECT_EQ(ReadAll("\xFF\xFE" "a\0b"s, 3), Lines{"a\xEF\xBF\xBD"});
  EXPECT_EQ(ReadAll("\xFF\xFE" "a\0\0\xD8" "b"s, 3), Lines{"a\xEF\xBF\xBD\xEF\xBF\xBD"});
  EXPECT_EQ(ReadAll("\xFF", 1), Lines{"\xFF"});
  EXPECT_EQ(ReadAll("\xFE", 7), Lines{"\xFE"});
  EXPECT_EQ(ReadAll("a\xFF\xFE\r\n", 2), Lines{"a\xFF\xFE"});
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
