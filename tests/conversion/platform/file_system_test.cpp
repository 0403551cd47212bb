/*
 * Checks the texts made from system error codes and, on Linux, that files on two devices are told
 * apart even when their inode numbers are equal.
 */
#include "conversion/platform/file_system.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef __linux__
#include <sys/mount.h>
#include <sys/stat.h>
#endif

namespace velmora {
namespace {

TEST(IoErrorTextTest, NamesTheKindOfFailure) {
  // Several codes share one text, as ENOTDIR, ENAMETOOLONG and ELOOP do; a code without a text of
  // its own keeps its number, so ENOSPC becomes "I/O error 28".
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

#ifdef __linux__
// Two fresh tmpfs mounts number their first files alike: the same inode on
// two devices, which must not count as one file.
TEST(SameFileTest, TheSameInodeOnTwoDevicesIsTwoFiles) {
  const test::TempDir dir;
  const std::string first = dir / "first", second = dir / "second";
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  if (::mount("velmora-test", first.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
  if (::mount("velmora-test", second.c_str(), "tmpfs", 0, "size=64k") != 0) {
    ::umount2(first.c_str(), MNT_DETACH);
    // GTEST_SKIP returns from the test, so the first mount has to be detached before it, or it
    // would stay behind in the temporary folder.
    GTEST_SKIP() << "cannot mount a second tmpfs: " << std::strerror(errno);
  }
  const std::string a = dir.Write("first/log.edi", "a"), b = dir.Write("second/log.edi", "b");
  struct stat statA {}, statB {};
  ASSERT_EQ(::stat(a.c_str(), &statA), 0);
  ASSERT_EQ(::stat(b.c_str(), &statB), 0);
  const bool alike = statA.st_ino == statB.st_ino && statA.st_dev != statB.st_dev;
  EXPECT_FALSE(SameFile(a, b));
  // The same file under another spelling must still match, so a SameFile that compares path texts,
  // or one that says no to everything, fails here.
  EXPECT_TRUE(SameFile(a, dir / "first/../first/log.edi"));
  ::umount2(first.c_str(), MNT_DETACH);
  ::umount2(second.c_str(), MNT_DETACH);
  // With different inodes, even a comparison by inode alone would have told the two files apart,
  // so such a run proves nothing and counts as skipped rather than passed.
  if (!alike)
    GTEST_SKIP() << "the two files got different inodes; nothing shown";
}
#endif

} // namespace
} // namespace velmora
