#include "conversion/platform/line_writer.h"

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

// The size of the one file in folder that is being written for name.
std::uintmax_t WrittenBeside(const std::filesystem::path &folder, const std::string &name) {
  std::uintmax_t size = 0;
  int files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(name + ".")) {
      size = entry.file_size();
      ++files;
    }
  }
  EXPECT_EQ(files, 1);
  return size;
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
    writer.Create(path);
    std::string expected;
    char fill = 'a';
    for (const std::size_t size : c.sizes) {
      const std::string line(size, fill);
      fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
      // As a run writes records: room reserved for more than the line needs.
      char *room = writer.ReserveLine(size + 300);
      std::memcpy(room, line.data(), size);
      writer.CommitLine(room + size);
      expected += line + "\r\n";
      // What the buffer cannot hold besides this line has been written out
      // (into the file beside the output, until Close).
      ASSERT_GE(WrittenBeside(dir.path(), "out.adi") + block + size + 2, expected.size());
    }
    writer.Close();
    const std::string written = test::ReadFile(path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
  }
}

// An existing file stays as it is until Close puts the new one in its place;
// without Close it is never touched.
TEST(LineWriterTest, ReplacesAnExistingFileOnlyOnClose) {
  TempDir dir;
  const std::string path = dir.Write("out.adi", std::string(1000, 'o'));
  {
    LineWriter writer;
    writer.Create(path);
    writer.WriteLine("new");
    writer.Close();
  }
  EXPECT_EQ(test::ReadFile(path), "new\r\n");
  for (const bool discard : {true, false}) {
    SCOPED_TRACE(discard ? "discarded" : "destroyed");
    {
      LineWriter writer;
      writer.Create(path);
      writer.WriteLine(std::string(2 * LineWriter::kBlockSize, 'x')); // some of it on disk
      EXPECT_EQ(test::ReadFile(path), "new\r\n");
      if (discard)
        writer.Discard();
    }
    EXPECT_EQ(test::ReadFile(path), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

#ifdef _WIN32
TEST(LineWriterTest, ALockedFileIsASharingViolation) {
  TempDir dir;
  const auto path = dir.Write("locked.adi", "keep");
  const HANDLE lock = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  try {
    LineWriter writer;
    writer.Create(path);
    writer.WriteLine("new");
    writer.Close();
    ADD_FAILURE() << "replaced";
  } catch (const ConversionError &error) {
    // Putting the output in the place of a file held open is refused; Wine
    // and Windows versions differ in how they say it.
    const std::string message = error.Message();
    EXPECT_TRUE(message == "Cannot write \"" + path + "\": I/O error 32" ||
                message == "Cannot write \"" + path + "\": File access denied")
        << message;
  }
  ::CloseHandle(lock);
  EXPECT_EQ(test::ReadFile(path), "keep");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}
#endif

TEST(LineWriterTest, CreateAndWriteFailuresCarryTheSystemsReason) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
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
      LineWriter writer;
      writer.Create(c.path);
      writer.WriteLine("data");
      writer.Close();
      ADD_FAILURE() << "written";
    } catch (const ConversionError &error) {
      EXPECT_EQ(error.Message(), "Cannot write \"" + c.path + "\": " + c.message);
    }
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  }
}

} // namespace
} // namespace velmora
