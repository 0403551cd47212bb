// A close() that fails: NFS and disk quotas may report a lost write only
// there. This program is linked with -Wl,--wrap=close, so every close() of
// the file layer passes through __wrap_close below, which makes the output's
// close fail with the error a test sets; everything else is the real layer.
#include "conversion/run/conversion_run.h"
#include "conversion/edi/line_reader.h"
#include "conversion/platform/line_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

extern "C" int __real_close(int fd);

namespace {

int failWith = 0;      // errno for the output's close; 0: no failure
int failedCloses = 0;  // how many closes were made to fail

bool IsOutput(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t size = ::readlink(link, target, sizeof target - 1);
  if (size <= 0)
    return false;
  const std::string path(target, static_cast<std::size_t>(size));
  return path.find(".adi") != std::string::npos; // the output, or the file written beside it
}

} // namespace

// The descriptor is closed for real first: close() releases it whatever it
// reports.
extern "C" int __wrap_close(int fd) {
  if (failWith == 0 || !IsOutput(fd))
    return __real_close(fd);
  __real_close(fd);
  ++failedCloses;
  errno = failWith;
  return -1;
}

namespace velmora {
namespace {

using test::Boxes;
using test::ReadFile;
using test::RecordingHost;
using test::SampleLog;
using test::TempDir;

const std::string kLog = SampleLog(
    "144 MHz", "[QSORecords;1]", {"030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;"});

TEST(CloseFailureTest, AFailingCloseEndsTheRunWithTheIoError) {
  const struct {
    int error;
    OutputFormat format;
    const char *failure; // nullptr: the run succeeds
  } cases[] = {
      {EIO, OutputFormat::Dx4win, "I/O error 5"},
      {ENOSPC, OutputFormat::Dx4win, "I/O error 28"},
      {EDQUOT, OutputFormat::Adif3, "I/O error 122"},
      {EIO, OutputFormat::Adif3, "I/O error 5"},
      {EINTR, OutputFormat::Dx4win, nullptr}, // the descriptor is closed: no failure
      {EINTR, OutputFormat::Adif3, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    TempDir dir;
    ConversionOptions options;
    options.Format = c.format;
    options.SourceFile = dir.Write("log.edi", kLog);
    const int descriptors = test::OpenDescriptorCount();
    RecordingHost host;
    std::string failure;
    failWith = c.error;
    failedCloses = 0;
    try {
      RunConversion(options, host);
    } catch (const ConversionError &error) {
      failure = error.Message();
      failure.erase(0, failure.rfind(": ") + 2);
    }
    failWith = 0;
    EXPECT_EQ(failedCloses, 1);
    EXPECT_EQ(failure, c.failure ? c.failure : "");
    EXPECT_EQ(Boxes(host).empty(), c.failure != nullptr) << "a summary only after a good close";
    EXPECT_FALSE(host.progressVisible);
    EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
    EXPECT_EQ(ReadFile(options.SourceFile), kLog);
    // A close that failed puts no output in place.
    EXPECT_EQ(std::filesystem::exists(dir / "log_new.adi"), c.failure == nullptr);
  }
}

TEST(CloseFailureTest, TheWriterReportsItOnce) {
  TempDir dir;
  {
  LineWriter writer;
  writer.Create(dir / "out.adi");
  writer.WriteLine("<EOH>");
  failWith = EIO;
  failedCloses = 0;
  try {
    writer.Close();
    ADD_FAILURE() << "Close reported nothing";
  } catch (const ConversionError &error) {
    EXPECT_EQ(error.Message(), "Cannot write \"" + dir / "out.adi" + "\": I/O error 5");
  }
  failWith = 0;
  EXPECT_EQ(failedCloses, 1);
  writer.Close(); // closed already: nothing to report, nothing closed twice
  EXPECT_EQ(failedCloses, 1);
  }
  // Nothing of it is left: no output, no file beside it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace
} // namespace velmora
