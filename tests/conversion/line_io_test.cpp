/*
 * Reads and writes real files in temporary folders to pin down where a line ends, how block edges
 * are crossed and which text a system error becomes. A reader is opened, read until AtEnd and
 * closed; a writer is created, given lines and closed before its file is compared whole. Failures
 * arrive as ConversionError, whose what() text is checked. Expected texts differ where Windows and
 * POSIX report different codes.
 */
#include "conversion/line_io.h"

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
  // volatile makes each read a visible effect, so the compiler cannot drop a loop whose result
  // nobody uses.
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
  // Three reads, because the end must be a lasting state: AtEnd has to hold after them as well.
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
  // The s suffix on the NUL row keeps the bytes after the NUL, which a plain literal would lose
  // when turned into a string. In the last row the literal is split after \x1A, since the a and f
  // of "after" would otherwise count as hex digits of the escape.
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
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The rows about block ends are laid out for a block of 128 * 1024: size - 2 letters and then
    // an a put the CR on the block's last byte and the LF on the first byte of the next.
    EXPECT_EQ(ReadAll(c.bytes, LineReader::kDefaultBlockSize), c.lines);
    // Small blocks: lines end at, across and just before block edges.
    for (const std::size_t blockSize : {1, 2, 3, 7, 16}) {
      // For a\r\nb\r\n, size 2 cuts the first CR LF apart, size 3 ends each block with a whole
      // line, and size 1 cuts every pair.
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
  // The final CR LF closes "only" and opens no further line, so the end is known before another
  // read.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.ReadLine(), "");
}

TEST(LineReaderTest, OpenFailuresCarryTheSystemsReason) {
  TempDir dir;
  // Windows has a separate code for a missing folder, while POSIX reports ENOENT for a missing
  // file and a missing folder alike. A name of 300 characters exceeds the usual limit of 255 for
  // one part of a path.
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
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(LineWriterTest, EndsEveryLineWithCrLf) {
  TempDir dir;
  const std::string path = dir / "out.adi";
  const std::string big(300 * 1024, 'b'); // larger than the write buffer
  LineWriter writer;
  writer.Create(path);
  writer.WriteLine("first");
  writer.WriteLine("");
  writer.WriteLine(big);
  writer.WriteLine("last");
  writer.Close();
  EXPECT_EQ(test::ReadFile(path), "first\r\n\r\n" + big + "\r\nlast\r\n");
}

// Lines against the block buffer: exactly filling it, crossing its end, and
// longer than it. The writer streams: what does not fit is on disk already.
TEST(LineWriterTest, LinesFillCrossAndExceedTheBuffer) {
  constexpr std::size_t block = LineWriter::kBlockSize;
  // The sizes leave out CR LF, so 2 is added for each line: block - 2 gives exactly block bytes,
  // and 1022 gives 1024, taken block / 1024 times. The crossing case reaches 102 + (block - 48) =
  // block + 54 with its second line.
  const struct {
    const char *name;
    std::vector<std::size_t> sizes; // of each line, without its CR LF
  } cases[] = {
      {"one line fills the buffer", {block - 2, 5}},
      {"many lines fill it exactly", std::vector<std::size_t>(block / 1024, 1022)},
      {"a line crosses the end", {100, block - 50, 3}},
      {"a line longer than the buffer", {10, 3 * block + 7, 10, 2 * block}},
      {"reserved room larger than the line", {block - 200, 300, 400}},
      {"many megabytes of short lines", std::vector<std::size_t>(40'000, 97)},
  };
  TempDir dir;
  const std::string path = dir / "out.adi";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    LineWriter writer;
    // Every case reuses the path, so Create must empty the previous case's file, or the size check
    // in the loop would count old bytes.
    writer.Create(path);
    std::string expected;
    char fill = 'a';
    for (const std::size_t size : c.sizes) {
      const std::string line(size, fill);
      fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
      // As a run writes records: room reserved for more than the line needs.
      char *room = writer.ReserveLine(size + 300);
      std::memcpy(room, line.data(), size);
      // CommitLine takes the end of what was written, not of what was reserved, so the 300 spare
      // bytes must not reach the file.
      writer.CommitLine(room + size);
      expected += line + "\r\n";
      // What the buffer cannot hold besides this line has been written out.
      ASSERT_GE(std::filesystem::file_size(path) + block + size + 2, expected.size());
    }
    writer.Close();
    const std::string written = test::ReadFile(path);
    // Sizes first, then a plain bool: EXPECT_EQ on the texts could print megabytes on a mismatch.
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
  }
}

TEST(LineWriterTest, EmptiesAnExistingFile) {
  TempDir dir;
  const std::string path = dir.Write("out.adi", std::string(1000, 'o'));
  LineWriter writer;
  writer.Create(path);
  writer.WriteLine("new");
  writer.Close();
  EXPECT_EQ(test::ReadFile(path), "new\r\n");
}

#ifdef _WIN32
TEST(LineWriterTest, ALockedFileIsASharingViolation) {
  TempDir dir;
  const auto path = dir.Write("locked.adi", "keep");
  // Share mode 0 refuses other opens while this handle lives, which Windows reports as error 32.
  const HANDLE lock = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  LineWriter writer;
  try {
    writer.Create(path);
    ADD_FAILURE() << "created";
  } catch (const ConversionError &error) {
    EXPECT_STREQ(error.what(), "I/O error 32");
  }
  ::CloseHandle(lock);
  // Read only after the handle is closed, as the lock would refuse this open too. The old content
  // shows that the failed Create did not truncate the file.
  EXPECT_EQ(test::ReadFile(path), "keep");
}
#endif

TEST(LineWriterTest, CreateAndWriteFailuresCarryTheSystemsReason) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  // On Linux, 21 is EISDIR and 28 is ENOSPC. /dev/full opens normally and refuses the data once it
  // is written out, so the whole sequence stands inside the try.
  struct Case {
    const char *name;
    std::string path;
    const char *message;
  } cases[] = {
#ifdef _WIN32
      {"a folder at the path", dir / "folder", "File access denied"},
      {"a missing folder", dir / "missing/out.adi", "Invalid filename"},
#else
      {"a folder at the path", dir / "folder", "I/O error 21"},
      {"a missing folder", dir / "missing/out.adi", "File not found"},
      {"a full device", "/dev/full", "I/O error 28"},
#endif
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const int descriptors = test::OpenDescriptorCount();
    try {
      // Declared inside the try, so the writer is destroyed while the exception unwinds, before
      // the descriptors are counted again.
      LineWriter writer;
      writer.Create(c.path);
      writer.WriteLine("data");
      writer.Close();
      ADD_FAILURE() << "written";
    } catch (const ConversionError &error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  }
}

TEST(IoErrorTextTest, NamesTheKindOfFailure) {
  // The codes are system error codes on Windows and errno values elsewhere, so one number can need
  // two texts: 5 is access denied there, but EIO on Linux.
  struct Case {
    int error;
    const char *text;
  } cases[] = {
#ifdef _WIN32
      {2, "File not found"},      {3, "Invalid filename"}, {4, "Too many open files"},
      {5, "File access denied"},  {32, "I/O error 32"},    {112, "I/O error 112"},
#else
      {ENOENT, "File not found"},      {ENOTDIR, "Invalid filename"},
      {ENAMETOOLONG, "Invalid filename"}, {ELOOP, "Invalid filename"},
      {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},  {EPERM, "File access denied"},
      {EROFS, "File access denied"},   {ENOSPC, "I/O error 28"},
      {EIO, "I/O error 5"},
#endif
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(IoErrorText(c.error), c.text);
  }
}

} // namespace
} // namespace velmora
