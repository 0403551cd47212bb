// The way back's rules at their edges: which QSOs one contest takes, whose
// station it is, what a setting keeps, and what a line may hold.
#include "tests/conversion/to_edi/edi_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::ReadFile;
using test::TempDir;
using namespace test::edi;

std::string At(const char *date, const char *time, const char *call = "QX1AAA") {
  return Record({{"CALL", call}, {"QSO_DATE", date}, {"TIME_ON", time}});
}

// What one contest is: QSOs with no gap over 12 hours make a period, and a
// contest may run 72 hours; a longer span is refused until one is chosen.
TEST(SelectionRulesTest, PeriodsAndTheLongestContest) {
  const struct {
    const char *name;
    std::vector<std::string> records;
    std::size_t periods;
    EdiRunResult::Outcome outcome;
  } cases[] = {
      {"a gap of exactly 12 hours", {At("20260606", "0200"), At("20260606", "1400", "QX1BBB")}, 1,
       EdiRunResult::Outcome::Written},
      {"a gap of 12 hours and a minute",
       {At("20260606", "0200"), At("20260606", "1401", "QX1BBB")}, 2, EdiRunResult::Outcome::Written},
      {"60 hours in 12-hour steps",
       {At("20260606", "0000"), At("20260606", "1200", "QX1BBB"), At("20260607", "0000", "QX1CCC"),
        At("20260607", "1200", "QX1DDD"), At("20260608", "0000", "QX1EEE"),
        At("20260608", "1200", "QX1FFF")},
       1, EdiRunResult::Outcome::Written},
      {"exactly 72 hours", {At("20260606", "0000"), At("20260609", "0000", "QX1BBB")}, 2,
       EdiRunResult::Outcome::Written},
      {"72 hours and a minute", {At("20260606", "0000"), At("20260609", "0001", "QX1BBB")}, 2,
       EdiRunResult::Outcome::Refused},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string source = dir.Write("log.adi", Adif(c.records));
    EXPECT_EQ(ReadSelection(source, {}).Selection.Periods().size(), c.periods);
    EXPECT_EQ(RunEdiConversion(Options(source)).What, c.outcome);
  }
}

// Days as the notes and the page show them, also in January and February,
// which the civil calendar counts as the year before's.
TEST(SelectionRulesTest, MomentsReadAndShown) {
  for (const char *moment : {"2026-01-01 00:00", "2026-02-15 10:30", "2024-02-29 23:59",
                             "2026-03-01 00:00", "2000-12-31 12:00"}) {
    std::string typed = moment;
    typed[10] = 'T';
    const auto minute = ParseUtcMoment(typed);
    ASSERT_TRUE(minute) << moment;
    EXPECT_EQ(MinuteText(*minute), moment);
  }
}

// Whose log it is, what settings keep, and what a line may hold.
TEST(SelectionRulesTest, TheStationTheSettingsAndTheLines) {
  TempDir dir;
  const struct {
    const char *name;
    Fields record;
    std::string contestId;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::pair<std::string, std::string>> header; // key, value
    std::string line;                                        // from the call on; empty: not checked
  } cases[] = {
      {"a contest id in any case", {{"CONTEST_ID", "IARU-R1-VHF"}}, "iaru-r1-vhf", {},
       {{"TName", "IARU-R1-VHF"}}, ""},
      {"OPERATOR is the own call without STATION_CALLSIGN",
       {{"STATION_CALLSIGN", ""}, {"OPERATOR", "QY2OPA"}}, "", {},
       {{"PCall", "QY2OPA"}, {"MOpe1", ""}}, ""},
      {"--set TDate holds when another --set follows", {}, "",
       {{"TDate", "20260606;20260607"}, {"PSect", "SINGLE"}}, {{"TDate", "20260606;20260607"}}, ""},
      {"the antenna", {{"MY_ANTENNA", "2 x 9 el."}}, "", {}, {{"SAnte", "2 x 9 el."}}, ""},
      {"a ; in a call is no field's end", {{"CALL", "QX1;AB"}}, "", {}, {},
       "QX1,AB;1;;;;;;JO73AA;72;;N;;"},
      {"a call of 14 characters", {{"CALL", "QYA/QX1ABCD/PM"}}, "", {}, {},
       "QYA/QX1ABCD/PM;1;;;;;;JO73AA;72;;N;;"},
      {"LSB is SSB", {{"MODE", "LSB"}}, "", {}, {}, "QX1ABC;1;;;;;;JO73AA;72;;N;;"},
      {"an 8-character locator is cut to 6", {{"GRIDSQUARE", "jo73ab12"}}, "", {}, {},
       "QX1ABC;1;;;;;;JO73AB;76;;N;;"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Fields fields = c.record;
    fields.emplace("CALL", "QX1ABC");
    fields.emplace("TIME_ON", "1400");
    EdiRunOptions options = Options(dir.Write("log.adi", Adif({Record(fields)})));
    options.ContestId = c.contestId;
    options.Settings = c.settings;
    const EdiRunResult result = RunEdiConversion(options);
    ASSERT_EQ(result.What, EdiRunResult::Outcome::Written) << result.Message;
    const std::string edi = ReadFile(result.Logs[0].Path);
    for (const auto &[key, value] : c.header)
      EXPECT_EQ(HeaderValue(edi, key), value) << key;
    if (!c.line.empty()) {
      const auto lines = QsoLines(edi);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "260606;1400;" + c.line);
    }
    std::filesystem::remove(result.Logs[0].Path);
  }
}

} // namespace
} // namespace velmora
