// Big and hostile logs: every run ends in seconds, and memory grows with the
// longest line at most, never with the file.
#include "conversion/run/conversion_run.h"

#include "tests/support/null_host.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/resource.h>

namespace velmora {
namespace {

using test::RecordingHost;
using test::TempDir;

long PeakResidentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Host that records only the boxes: a million progress calls stay cheap.
class BoxHost : public test::NullHost {
public:
  void ShowErrorBox(const std::string &text) override { box = "Error: " + text; }
  void ShowInformationBox(const std::string &text) override { box = "Information: " + text; }
  void ShowPlainBox(const std::string &text) override { box = "Plain: " + text; }
  std::string box;
};

// Runs in a child process, so its peak memory is its own; prints the box, the
// growth of the peak and the time, and exits 0 when both stay within bounds.
void RunAndMeasure(const std::string &source, long allowedGrowthKiB, double allowedSeconds) {
  const long before = PeakResidentKiB();
  const auto start = std::chrono::steady_clock::now();
  ConversionOptions options;
  options.SourceFile = source;
  BoxHost host;
  RunConversion(options, host);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long growth = PeakResidentKiB() - before;
  std::fprintf(stderr, "%s\ngrowth %ld KiB in %.2f s\n", host.box.c_str(), growth, seconds);
  std::_Exit(growth <= allowedGrowthKiB && seconds <= allowedSeconds ? 0 : 1);
}

void WriteRepeated(const std::string &path, const std::string &head, const std::string &unit,
                   std::size_t count, const std::string &tail) {
  std::ofstream out(path, std::ios::binary);
  out << head;
  std::string block;
  for (std::size_t i = 0; i < 4096 && i < count; ++i)
    block += unit;
  for (std::size_t written = 0; written < count; written += 4096)
    out.write(block.data(), static_cast<std::streamsize>(unit.size() * std::min<std::size_t>(4096, count - written)));
  out << tail;
}

constexpr long kMiB = 1024;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in quarantine, so peaks say little there.
constexpr long kMemoryFactor = 4;
#else
constexpr long kMemoryFactor = 1;
#endif

TEST(BigInputTest, OneLineOf200MegabytesWithoutCr) {
  TempDir dir;
  const std::size_t size = 200u << 20;
  WriteRepeated(dir / "log.edi", "", std::string(1024, 'x'), size / 1024, "");
  // The whole line must be held once to scan it; a few copies at most.
  EXPECT_EXIT(RunAndMeasure(dir / "log.edi", kMemoryFactor * 3 * 200 * kMiB, 30), ::testing::ExitedWithCode(0),
              "Plain: No valid band!");
}

TEST(BigInputTest, OnlyEndOfFileBytes) {
  TempDir dir;
  WriteRepeated(dir / "log.edi", "", std::string(1024, '\x1A'), 1024, "");
  EXPECT_EXIT(RunAndMeasure(dir / "log.edi", 4 * kMiB, 5), ::testing::ExitedWithCode(0),
              "Plain: No valid band!");
}

TEST(BigInputTest, AMillionHeaderLines) {
  TempDir dir;
  WriteRepeated(dir / "log.edi", "PBand=144 MHz\r\n", "TName=Test contest of a long header\r\n",
                1'000'000, "[QSORecords;1]\r\n030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;1;\r\n");
  EXPECT_EXIT(RunAndMeasure(dir / "log.edi", 4 * kMiB, 10), ::testing::ExitedWithCode(0),
              "Information: Number of records: 1\n");
}

TEST(BigInputTest, TheLargestDeclaredCountOnAThreeLineFile) {
  TempDir dir;
  const auto source = dir.Write(
      "log.edi", "PBand=144 MHz\r\n[QSORecords;2147483647]\r\n030524;1405;QX1ABC;1;59;1;59;2;;;1;\r\n");
  // The QSO lines end with the file: one record, at once, in flat memory.
  EXPECT_EXIT(RunAndMeasure(source, 4 * kMiB, 10), ::testing::ExitedWithCode(0),
              "Information: Number of records: 2147483647\n");
  std::ifstream in(dir / "log_new.adi", std::ios::binary);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);)
    ++lines;
  EXPECT_EQ(lines, 3u + 1u);
}

} // namespace
} // namespace velmora
