// Real failures of the operating system during a run: each must end the run
// with its exact message, the progress hidden, nothing left open, the source
// untouched, and the next run must succeed.
#include "conversion/run/conversion_run.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include "conversion/edi/line_reader.h"
#include "conversion/platform/line_writer.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using test::Boxes;
using test::ReadFile;
using test::RecordingHost;
using test::SampleLog;
using test::TempDir;

const std::string kLog = SampleLog(
    "144 MHz", "[QSORecords;1]", {"030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;"});

// Runs a conversion expected to fail; returns its message, "" when none came.
std::string FailureOf(const std::string &source, RecordingHost &host) {
  ConversionOptions options;
  options.SourceFile = source;
  try {
    RunConversion(options, host);
  } catch (const ConversionError &error) {
    return error.Message();
  }
  return "";
}

bool Succeeds(const std::string &source) {
  ConversionOptions options;
  options.SourceFile = source;
  RecordingHost host;
  RunConversion(options, host);
  return !host.calls.empty() && host.calls.back().starts_with("Information: Number of records: 1");
}

// In a child process (limits and identities must not leak into other tests):
// prints what went wrong and exits 1, or exits 0.
#define CHILD_CHECK(condition)                                                                    \
  do {                                                                                            \
    if (!(condition)) {                                                                           \
      std::fprintf(stderr, "failed: %s\n", #condition);                                           \
      std::_Exit(1);                                                                              \
    }                                                                                             \
  } while (0)

void CheckFailureInChild(const std::string &source, const std::string &message) {
  const int descriptors = test::OpenDescriptorCount();
  RecordingHost host;
  const std::string failure = FailureOf(source, host);
  std::fprintf(stderr, "message: %s\n", failure.c_str());
  CHILD_CHECK(failure == message);
  CHILD_CHECK(!host.progressVisible);
  CHILD_CHECK(test::OpenDescriptorCount() == descriptors);
  CHILD_CHECK(ReadFile(source) == kLog);
}

int LowestFreeDescriptor() {
  int fd = 0;
  while (::fcntl(fd, F_GETFD) != -1)
    ++fd;
  return fd;
}

void TooManyOpenFilesChild(const std::string &source) {
  // Room for the source alone: creating the output must fail.
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  const rlimit tight{static_cast<rlim_t>(LowestFreeDescriptor() + 1), saved.rlim_max};
  CHILD_CHECK(::setrlimit(RLIMIT_NOFILE, &tight) == 0);
  CheckFailureInChild(source, "Cannot write \"" + OutputPathFor(source) + "\": Too many open files");
  CHILD_CHECK(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
  CHILD_CHECK(Succeeds(source));
  std::_Exit(0);
}

void FileSizeLimitChild(const std::string &source) {
  std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const rlimit small{50, saved.rlim_max};
  CHILD_CHECK(::setrlimit(RLIMIT_FSIZE, &small) == 0);
  CheckFailureInChild(source, "Cannot write \"" + OutputPathFor(source) + "\": I/O error 27");
  CHILD_CHECK(::setrlimit(RLIMIT_FSIZE, &saved) == 0);
  CHILD_CHECK(Succeeds(source));
  std::_Exit(0);
}

void UnreadableSourceChild(const std::string &source) {
  // Root reads everything: become nobody to meet the permission check.
  if (::geteuid() == 0)
    CHILD_CHECK(::setgid(65534) == 0 && ::setuid(65534) == 0);
  RecordingHost host;
  const std::string failure = FailureOf(source, host);
  std::fprintf(stderr, "message: %s\n", failure.c_str());
  CHILD_CHECK(host.calls.empty()); // nothing shown before the failure
  std::_Exit(0);
}

void StandardInputClosedChild(const std::string &source) {
  // The source then gets descriptor 0, a valid descriptor like any other.
  CHILD_CHECK(::close(0) == 0);
  CHILD_CHECK(LowestFreeDescriptor() == 0);
  CHILD_CHECK(Succeeds(source));
  CHILD_CHECK(LowestFreeDescriptor() == 0); // and closed again
  CHILD_CHECK(Succeeds(source));
  std::fprintf(stderr, "converted\n");
  std::_Exit(0);
}

void ReadOnlySourceChild(const std::string &source) {
  // Root may write anything: become nobody, for whom the log is read-only.
  if (::geteuid() == 0)
    CHILD_CHECK(::setgid(65534) == 0 && ::setuid(65534) == 0);
  CHILD_CHECK(::access(source.c_str(), W_OK) != 0);
  CHILD_CHECK(Succeeds(source));
  std::fprintf(stderr, "converted\n");
  std::_Exit(0);
}

TEST(FaultInjectionTest, AReadOnlySourceConverts) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms::all);
  const auto source = dir.Write("log.edi", kLog);
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EXIT(ReadOnlySourceChild(source), ::testing::ExitedWithCode(0), "converted");
  EXPECT_NE(ReadFile(dir / "log_new.adi").find("<CALL:6>QX1ABC"), std::string::npos);
}

TEST(FaultInjectionTest, TheOutputGetsTheUsersDefaultPermissions) {
  TempDir dir;
  const auto source = dir.Write("log.edi", kLog);
  for (const mode_t mask : {022, 077, 002, 0}) {
    SCOPED_TRACE(mask);
    const mode_t saved = ::umask(mask);
    std::filesystem::remove(dir / "log_new.adi");
    const bool converted = Succeeds(source);
    ::umask(saved);
    ASSERT_TRUE(converted);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "log_new.adi").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
  }
}

void ReadErrorChild(const std::string &source, const std::string &message) {
  ::alarm(20); // a read error retried for ever would hang here
  const int descriptors = test::OpenDescriptorCount();
  RecordingHost host;
  const std::string failure = FailureOf(source, host);
  std::fprintf(stderr, "message: %s\n", failure.c_str());
  CHILD_CHECK(failure == message);
  CHILD_CHECK(!host.progressVisible);
  CHILD_CHECK(test::OpenDescriptorCount() == descriptors);
  CHILD_CHECK(Boxes(host).empty());
  std::_Exit(0);
}

// A source whose reading fails: the process's own memory file fails with EIO
// at offset 0, where nothing is mapped.
TEST(FaultInjectionTest, AFailingReadEndsTheRun) {
  TempDir dir;
  std::filesystem::create_symlink("/proc/self/mem", dir / "mem.edi");
  EXPECT_EXIT(
      ReadErrorChild(dir / "mem.edi", "Cannot read \"" + dir / "mem.edi" + "\": I/O error 5"),
      ::testing::ExitedWithCode(0), "message: Cannot read .*: I/O error 5");
}

void ReadDirectoryChild(const std::string &directory) {
  ::alarm(20);
  LineReader reader;
  reader.Open(directory); // a folder opens for reading; reading it fails
  try {
    reader.ReadLine();
  } catch (const ConversionError &error) {
    std::fprintf(stderr, "message: %s\n", error.what());
    std::_Exit(0);
  }
  std::_Exit(1);
}

TEST(FaultInjectionTest, ReadingAFolderFails) {
  TempDir dir;
  EXPECT_EXIT(ReadDirectoryChild(dir.path().string()), ::testing::ExitedWithCode(0),
              "message: Cannot read \".*\": I/O error 21");
}

// The output on a full device: the last block is written when the output is
// closed, and that failure must end the run, not its summary.
TEST(FaultInjectionTest, AFullDeviceEndsTheRunWithoutSummary) {
  TempDir dir;
  const auto source = dir.Write("log.edi", kLog);
  std::filesystem::create_symlink("/dev/full", dir / "log_new.adi");
  const int descriptors = test::OpenDescriptorCount();
  RecordingHost host;
  EXPECT_EQ(FailureOf(source, host), "Cannot write \"" + dir / "log_new.adi" + "\": I/O error 28");
  EXPECT_FALSE(host.progressVisible);
  EXPECT_TRUE(Boxes(host).empty());
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  EXPECT_EQ(ReadFile(source), kLog);
  std::filesystem::remove(dir / "log_new.adi");
  EXPECT_TRUE(Succeeds(source));
}

// A descriptor is closed once: a second close would hit whatever file got its
// number since (here a pipe opened right after).
TEST(FaultInjectionTest, EveryDescriptorIsClosedOnce) {
  TempDir dir;
  const auto source = dir.Write("log.edi", kLog);
  const struct {
    const char *name;
    std::function<void()> use;
  } cases[] = {
      {"a reader closed, then destroyed",
       [&] {
         LineReader reader;
         reader.Open(source);
         reader.Close();
         int pipe[2];
         ASSERT_EQ(::pipe(pipe), 0);
         reader.Close();
         // The reader's destructor runs here.
         test::WriteFile(dir / "pipes", std::to_string(pipe[0]) + " " + std::to_string(pipe[1]));
       }},
      {"a writer whose last write failed",
       [&] {
         LineWriter writer;
         writer.Create("/dev/full");
         writer.WriteLine("data");
         try {
           writer.Close();
         } catch (const ConversionError &) {
         }
         int pipe[2];
         ASSERT_EQ(::pipe(pipe), 0);
         try {
           writer.Close();
         } catch (const ConversionError &) {
         }
         test::WriteFile(dir / "pipes", std::to_string(pipe[0]) + " " + std::to_string(pipe[1]));
       }},
      {"a writer closed, then destroyed",
       [&] {
         LineWriter writer;
         writer.Create(dir / "out.adi");
         writer.WriteLine("data");
         writer.Close();
         int pipe[2];
         ASSERT_EQ(::pipe(pipe), 0);
         writer.Close();
         test::WriteFile(dir / "pipes", std::to_string(pipe[0]) + " " + std::to_string(pipe[1]));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.use();
    int read = -1, write = -1;
    std::sscanf(ReadFile(dir / "pipes").c_str(), "%d %d", &read, &write);
    EXPECT_NE(::fcntl(read, F_GETFD), -1) << "descriptor " << read << " was closed";
    EXPECT_NE(::fcntl(write, F_GETFD), -1) << "descriptor " << write << " was closed";
    ::close(read);
    ::close(write);
  }
}

TEST(FaultInjectionTest, StandardInputClosed) {
  TempDir dir;
  const auto source = dir.Write("log.edi", kLog);
  EXPECT_EXIT(StandardInputClosedChild(source), ::testing::ExitedWithCode(0), "converted");
  EXPECT_NE(ReadFile(dir / "log_new.adi").find("<CALL:6>QX1ABC"), std::string::npos);
}

TEST(FaultInjectionTest, TooManyOpenFiles) {
  TempDir dir;
  const auto source = dir.Write("log.edi", kLog);
  EXPECT_EXIT(TooManyOpenFilesChild(source), ::testing::ExitedWithCode(0),
              "message: Cannot write .*: Too many open files");
}

TEST(FaultInjectionTest, FileSizeLimit) {
  TempDir dir;
  const auto source = dir.Write("log.edi", kLog);
  EXPECT_EXIT(FileSizeLimitChild(source), ::testing::ExitedWithCode(0), 
              "message: Cannot write"); // the limit cuts what the child prints
}

TEST(FaultInjectionTest, UnreadableSource) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const auto source = dir.Write("log.edi", kLog);
  fs::permissions(source, fs::perms::owner_write);
  EXPECT_EXIT(UnreadableSourceChild(source), ::testing::ExitedWithCode(0),
              "message: Cannot read .*: File access denied");
  EXPECT_FALSE(fs::exists(dir / "log_new.adi"));
}

TEST(FaultInjectionTest, SourceRemovedAfterTheChecks) {
  TempDir dir;
  const auto source = dir.Write("log.edi", kLog);
  RecordingHost host;
  // The last moment before the run opens the source for good.
  host.onShowProgress = [&] { std::filesystem::remove(source); };
  const int descriptors = test::OpenDescriptorCount();
  EXPECT_EQ(FailureOf(source, host), "Cannot read \"" + source + "\": File not found");
  EXPECT_FALSE(host.progressVisible);
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  EXPECT_FALSE(std::filesystem::exists(dir / "log_new.adi"));

  test::WriteFile(source, kLog);
  EXPECT_TRUE(Succeeds(source));
}

} // namespace
} // namespace velmora
