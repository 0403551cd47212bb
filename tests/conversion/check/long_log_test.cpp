// A log long enough to be read in chunks, each checked in parts side by
// side and scored on a thread of its own: what is found, and where, is what
// a short log would give; the mend and a log out of time order too.
#include "conversion/check/edi_check.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using test::ReadFile;
using test::TempDir;

constexpr int kQsos = 50000; // three chunks and a part

// Made-up calls (no DXCC entity), all different; locators around the own one.
std::string QsoLine(int i, int points) {
  const auto letter = [](int n) { return static_cast<char>('A' + n % 26); };
  const int minute = i * 2880 / kQsos;
  char time[16];
  std::snprintf(time, sizeof time, "%s;%02d%02d", minute < 1440 ? "260606" : "260607", minute % 1440 / 60,
                minute % 60);
  const std::string call = std::string("QX") + static_cast<char>('0' + i % 10) + letter(i / 10) +
                           letter(i / 260) + letter(i / 6760);
  const std::string locator = std::string("JO") + static_cast<char>('5' + i % 3) + static_cast<char>('0' + i % 7) +
                              letter(i % 24) + letter(i / 24 % 24);
  return std::string(time) + ";" + call + ";1;59;001;59;001;;" + locator + ";" + std::to_string(points) + ";;;;";
}

std::string Log(const std::vector<std::string> &lines) {
  std::string log = "[REG1TEST;1]\r\nTName=Long contest\r\nTDate=20260606;20260607\r\nPCall=QY2XYZ\r\n"
                    "PWWLo=JO62QM\r\nPSect=SINGLE\r\nPBand=144 MHz\r\nRName=A. Tester\r\nRCall=QY2XYZ\r\n"
                    "RHBBS=qy2xyz@example.org\r\nRAdr1=Main Street 5\r\n[QSORecords;" +
                    std::to_string(lines.size()) + "]\r\n";
  for (const std::string &line : lines)
    log += line + "\r\n";
  return log + "[END;Tester]\r\n";
}

// Each finding that costs points, by its line and key.
std::set<std::pair<std::int64_t, std::string>> Costs(const CheckedLog &log) {
  std::set<std::pair<std::int64_t, std::string>> costs;
  for (const CheckFinding &finding : log.Findings) {
    if (finding.Level == Severity::Points && finding.Line > 0)
      costs.insert({finding.Line, finding.Key});
  }
  return costs;
}

class LongLog : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<std::string> lines;
    for (int i = 0; i < kQsos; ++i)
      lines.push_back(QsoLine(i, 0));
    const std::string raw = dir.Write("raw.edi", Log(lines));
    mended = MendEdiFile(raw, dir / "long.edi", options).Path;
    text = ReadFile(mended);
    const std::vector<std::string> all = Lines();
    while (!all[header].starts_with("[QSORecords"))
      ++header;
    ++header;
  }
  // The QSO line of the ith QSO, as the file holds it, and its number.
  std::string &LineOf(std::vector<std::string> &lines, int i) const { return lines[header + i]; }
  std::int64_t NumberOf(int i) const { return static_cast<std::int64_t>(header) + i + 1; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  std::string Joined(const std::vector<std::string> &lines) const {
    std::string joined;
    for (const std::string &line : lines)
      joined += line + "\r\n";
    return joined;
  }

  TempDir dir;
  const CheckOptions options{ScoringRule::Km, true, 1, {}, {}};
  std::string mended, text;
  std::size_t header = 0; // the lines before the first QSO's
};

TEST_F(LongLog, TheMendedLogPasses) {
  const CheckResult checked = CheckEdiFile(mended, options);
  ASSERT_EQ(checked.Logs.size(), 1u);
  EXPECT_TRUE(checked.Logs[0].Passes());
  EXPECT_EQ(checked.Logs[0].Recomputed.Qsos, kQsos);
  EXPECT_EQ(checked.Logs[0].Claimed, checked.Logs[0].Recomputed);
}

// A long log's check says how far it is, in order and within the file; told
// to stop, it stops at once, and the next check runs whole.
TEST_F(LongLog, ItSaysHowFarItIsAndStopsWhenCancelled) {
  CheckOptions watched = options;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> said;
  std::size_t found = 0;
  watched.Progress = [&said, &found](std::uint64_t done, std::uint64_t size, const std::vector<CheckFinding> &sofar) {
    said.emplace_back(done, size);
    EXPECT_GE(sofar.size(), found) << "what was found so far only grows";
    found = sofar.size();
    return true;
  };
  EXPECT_EQ(CheckEdiFile(mended, watched).Logs.at(0).Recomputed, CheckEdiFile(mended, options).Logs.at(0).Recomputed);
  ASSERT_EQ(said.size(), static_cast<std::size_t>((kQsos + header + 1) / 16384));
  for (std::size_t i = 0; i < said.size(); ++i) {
    EXPECT_EQ(said[i].second, std::filesystem::file_size(mended));
    EXPECT_LE(said[i].first, said[i].second);
    if (i > 0) {
      EXPECT_GT(said[i].first, said[i - 1].first);
    }
  }
  int calls = 0;
  watched.Progress = [&calls](std::uint64_t, std::uint64_t, const std::vector<CheckFinding> &) { return ++calls < 2; };
  EXPECT_THROW(CheckEdiFile(mended, watched), CheckCancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(CheckEdiFile(mended, options).Logs.at(0).Passes());
}

TEST_F(LongLog, FaultsAcrossTheChunksAreFoundWhereTheyAre) {
  std::vector<std::string> lines = Lines();
  // The last and first QSOs of the chunks of 16384 lines, and one far inside.
  const std::vector<int> points = {16383, 16384, 32767, 40001};
  for (const int i : points) {
    std::string &line = LineOf(lines, i);
    const std::size_t end = line.find(";;;;");
    const std::size_t start = line.rfind(';', end - 1) + 1;
    line.replace(start, end - start, std::to_string(std::stoll(line.substr(start, end - start)) + 1));
  }
  // A call worked again, unmarked, in another chunk than its first.
  std::string &again = LineOf(lines, 45000);
  const std::string first = LineOf(lines, 7);
  const std::size_t call = first.find(';', 7) + 1;
  again.replace(again.find(';', 7) + 1, again.find(';', again.find(';', 7) + 1) - again.find(';', 7) - 1,
                first.substr(call, first.find(';', call) - call));
  const CheckedLog log = CheckEdiFile(dir.Write("faults.edi", Joined(lines)), options).Logs.at(0);
  std::set<std::pair<std::int64_t, std::string>> expected;
  for (const int i : points)
    expected.insert({NumberOf(i), "points"});
  expected.insert({NumberOf(45000), "duplicate"});
  EXPECT_EQ(Costs(log), expected);
  EXPECT_EQ(CheckEdiFile(dir / "faults.edi", options).Logs.at(0).Findings.size(), log.Findings.size())
      << "the same findings each time";
}

TEST_F(LongLog, OutOfTimeOrderItScoresAlike) {
  std::vector<std::string> lines = Lines();
  std::swap(LineOf(lines, 16000), LineOf(lines, 20000));
  const CheckedLog swapped = CheckEdiFile(dir.Write("swapped.edi", Joined(lines)), options).Logs.at(0);
  const CheckedLog inOrder = CheckEdiFile(mended, options).Logs.at(0);
  EXPECT_TRUE(swapped.Passes());
  EXPECT_EQ(swapped.Recomputed, inOrder.Recomputed);
  EXPECT_EQ(swapped.OdxRecomputed, inOrder.OdxRecomputed);
  bool said = false;
  for (const CheckFinding &finding : swapped.Findings)
    said = said || finding.Kind == "order";
  EXPECT_TRUE(said);
}

} // namespace
} // namespace velmora
