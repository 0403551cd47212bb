#include "conversion/platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace velmora {
namespace {

TEST(IoErrorTextTest, NamesTheKindOfFailure) {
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
