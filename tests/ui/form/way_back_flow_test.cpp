// What both windows' way back give the run from their form, and how they
// tell its outcome.
#include "ui/form/way_back_flow.h"

#include "tests/support/test_support.h"
#include "tests/support/way_back_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmora::form {
namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// The lambda holds its own copy of the typed texts, so the state stays valid after a caller's
// temporary map is gone. The two dates stand for the contest's own days, against which typed days
// are compared.
HeaderState StateOf(const std::map<std::string, std::string> &typed) {
  return {[typed](const std::string &key) {
            const auto found = typed.find(key);
            return found == typed.end() ? std::string() : found->second;
          },
          {},
          "2026-06-06",
          "2026-06-07"};
}

// A text equal to the filled one goes to the template keys, and one that differs goes to the
// settings. Days are given as a pair once either differs from the contest's: with the last day
// moved to 8 June, TDate becomes 20260606;20260608. The sea height alone keeps its leading
// semicolon, so that 480 is still read as the second value.
TEST(WayBackFlow, SettingsAreWhatTheUserTyped) {
  const struct {
    const char *name;
    std::map<std::string, std::string> typed;
    std::map<std::string, std::string> filled;
    KeyValues settings, templateKeys;
  } cases[] = {
      {"the contest's own days are no setting",
       {{"TDate.first", "2026-06-06"}, {"TDate.last", "2026-06-07"}, {"PSect", "SINGLE"}}, {},
       {{"PSect", "SINGLE"}}, {}},
      {"other days are", {{"TDate.first", "2026-06-13"}, {"TDate.last", "2026-06-14"}}, {},
       {{"TDate", "20260613;20260614"}}, {}},
      {"the last day alone changed", {{"TDate.first", "2026-06-06"}, {"TDate.last", "2026-06-08"}}, {},
       {{"TDate", "20260606;20260608"}}, {}},
      {"the antenna's heights, one key", {{"SAntH.ground", "12"}, {"SAntH.sea", "480"}}, {},
       {{"SAntH", "12;480"}}, {}},
      {"the height above ground alone", {{"SAntH.ground", "12"}}, {}, {{"SAntH", "12"}}, {}},
      {"the height above the sea alone", {{"SAntH.sea", "480"}}, {}, {{"SAntH", ";480"}}, {}},
      {"a filled call is a template's", {{"PCall", "QY2XYZ"}, {"PWWLo", "JO62QM"}},
       {{"PCall", "QY2XYZ"}, {"PWWLo", "JO62QM"}}, {}, {{"PCall", "QY2XYZ"}, {"PWWLo", "JO62QM"}}},
      {"typed over, it is the user's", {{"PCall", "QY2ABC"}}, {{"PCall", "QY2XYZ"}}, {{"PCall", "QY2ABC"}}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    HeaderState state = StateOf(c.typed);
    state.filled = c.filled;
    // Both lists are compared in each case, so a key that turned up in the wrong one, or in both,
    // would fail. The order of the keys counts too.
    EXPECT_EQ(HeaderSettings(state), c.settings);
    EXPECT_EQ(HeaderTemplateKeys(state), c.templateKeys);
  }
}

TEST(WayBackFlow, TheDaysAreBothOrNeitherAndInOrder) {
  const struct {
    const char *first, *last;
    std::optional<std::string> problem;
  } cases[] = {
      {"", "", std::nullopt},
      {"2026-06-06", "", kBothDays},
      {"", "2026-06-06", kBothDays},
      {"2026-06-07", "2026-06-06", kDaysInOrder},
      {"2026-06-06", "2026-06-06", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.last);
    // The problem is asked of the last day even when the first is the empty one, so the pair has
    // one place for its error. Equal days pass, as for a contest of a single day.
    EXPECT_EQ(FieldProblem(StateOf({{"TDate.first", c.first}, {"TDate.last", c.last}}), "TDate.last"), c.problem);
  }
  EXPECT_TRUE(FieldProblem(StateOf({{"PWWLo", "JO6"}}), "PWWLo").has_value());
  EXPECT_FALSE(FieldProblem(StateOf({{"PWWLo", "JO62QM"}}), "PWWLo").has_value());
}

TEST(WayBackFlow, TheMultiplierIsAWholeNumberFromOneToAThousand) {
  // Spaces around the number are dropped, but the rest must be digits to the end, so "2x" gives
  // nothing rather than 2. The limits 1 and 1000 themselves pass. The map sorts its cases by text,
  // so they do not run in the order written.
  for (const auto &[text, value] : std::map<std::string, std::optional<int>>{
           {"1", 1}, {" 2 ", 2}, {"1000", 1000}, {"0", std::nullopt}, {"1001", std::nullopt},
           {"", std::nullopt}, {"2x", std::nullopt}, {"-3", std::nullopt}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TypedMultiplier(text), value);
  }
}

TEST(WayBackFlow, AChoiceSpansItsPeriodOrItsContest) {
  AdifLogSummary summary;
  // Periods are held as minute numbers of the first and last QSO, with the contest IDs found in
  // them. The number in a choice picks the period: 1 is the one from 5000 to 5100, whose To is
  // shown as 5101 because the end itself is not included.
  summary.Periods.push_back({100, 200, {}, {"A"}});
  summary.Periods.push_back({5000, 5100, {}, {"B"}});
  const ChoiceSpan period = SpanOf(summary, {ContestChoice::Kind::Period, "", 1, {}, {}});
  EXPECT_TRUE(period.period);
  EXPECT_EQ(period.from, MinuteText(5000));
  EXPECT_EQ(period.to, MinuteText(5101)) << "the minute after the last QSO";
  // A contest ID may cover several periods, so it gives no From, just days. The first day is the
  // date part, ten characters, of the earliest minute with that ID, here 100.
  const ChoiceSpan id = SpanOf(summary, {ContestChoice::Kind::ContestId, "", 0, "A", {}});
  EXPECT_FALSE(id.period);
  EXPECT_EQ(id.from, "");
  EXPECT_EQ(id.firstDay, MinuteText(100).substr(0, 10));
}

TEST(WayBackFlow, NotesGoWithTheirLogsAndFold) {
  EdiRunResult result;
  result.Logs.resize(2);
  result.Logs[0].Path = "/logs/A_144MHz.edi";
  result.Logs[0].Band = "144 MHz";
  result.Logs[0].Qsos = 8;
  result.Logs[1].Path = "/logs/A_432MHz.edi";
  result.Logs[1].Band = "432 MHz";
  result.Logs[1].Qsos = 4;
  // The last number of a note is the position of its log in Logs. The first note names none and so
  // belongs to the run as a whole.
  result.Notes = {{"contest.adi: 2 records skipped"}, {"one", Advice::None, {}, false, 0},
                  {"two", Advice::None, {}, false, 0},   {"3 QSOs score 0", Advice::ScoreMgm, {}, false, 0},
                  {"four", Advice::None, {}, false, 0},  {"five", Advice::None, {}, false, 1}};
  const LogNotes notes = SplitNotes(result);
  EXPECT_EQ(notes.general, std::vector<std::string>{"contest.adi: 2 records skipped"});
  EXPECT_EQ(notes.own[1], std::vector<std::string>{"five"});
  // Log 0 has four notes: three are written out and the fourth is counted as "1 more". The advice
  // adds its words in brackets after the note it belongs to.
  EXPECT_EQ(FoldedNotes(notes.own[0]), "one; two; 3 QSOs score 0 (mgm scoring scores them); and 1 more");
  EXPECT_EQ(WrittenStatus("contest.adi", result),
            "2 EDI logs written from contest.adi: 144 MHz 8 QSOs, 432 MHz 4 QSOs.");
  // One log with one QSO takes the singular in both places.
  result.Logs.resize(1);
  result.Logs[0].Qsos = 1;
  EXPECT_EQ(WrittenStatus("contest.adi", result), "1 EDI log written from contest.adi: 144 MHz 1 QSO.");
}

// Each log written is checked by the run's rule and contest: its bonus and
// band multipliers stand; a log gone since is said to be unchecked.
TEST(WayBackFlow, TheLogsWrittenAreCheckedAsTheRunScoredThem) {
  test::TempDir dir;
  for (const auto &[contest, day] : {std::pair{"nac-144", "20270105"}, std::pair{"nac-microwaves", "20270126"}}) {
    std::string evening = "made by hand <EOH>\n";
    // Two stations on each of two bands give two logs per evening, hence the two lists of notes
    // expected below.
    for (const char *band : {"2m", "3cm"})
      evening += test::Record("QX1ABC", day, "1900", band) + test::Record("QX2ABC", day, "1901", band);
    EdiRunOptions run;
    run.SourceFile = dir.Write(std::string(contest) + ".adi", evening);
    run.Settings = {{"PSect", "S"}};
    run.ContestPreset = contest;
    const EdiRunResult result = RunEdiConversion(run);
    // Stops here on failure, since the lines below index into the logs and notes of a run that
    // wrote.
    ASSERT_EQ(result.What, EdiRunResult::Outcome::Written) << contest;
    LogNotes notes = SplitNotes(result);
    AddCheckNotes(result, run, notes);
    ASSERT_EQ(notes.own.size(), 2u);
    for (const auto &own : notes.own)
      EXPECT_TRUE(own.front().starts_with("checked: nothing refused, the score stands")) << contest << ": " << own.front();
    // Just the first log is removed, so its own notes are the ones that must say it could not be
    // read.
    std::filesystem::remove(result.Logs[0].Path);
    // Split afresh, because AddCheckNotes adds to the notes it is given and the lines of the first
    // check would otherwise still be there.
    notes = SplitNotes(result);
    AddCheckNotes(result, run, notes);
    EXPECT_TRUE(notes.own[0].front().starts_with("not checked: Cannot read")) << notes.own[0].front();
  }
}

} // namespace
} // namespace velmora::form

namespace velmora::form {
namespace {

// mgm is offered where most QSOs score 0 for a 4-character locator, unless it scores already.
TEST(OffersMgm, WhereMostQsosScoreNothingForTheirLocators) {
  // Half is enough: 5 of 10 is offered and 4 of 10 is not. Rule 1 is mgm itself, so even 10 of 10
  // offers nothing there, while rule 2 does. A log without QSOs gets no offer, although 0 is half
  // of 0.
  const struct {
    std::int64_t qsos, zero;
    std::size_t scoring;
    bool offered;
  } rows[] = {{10, 5, 0, true}, {10, 4, 0, false}, {10, 10, 1, false}, {10, 10, 2, true}, {0, 0, 0, false}};
  for (const auto &row : rows) {
    EdiLogWritten log;
    log.Qsos = row.qsos;
    log.FourCharacterZero = row.zero;
    EXPECT_EQ(OffersMgm(log, row.scoring), row.offered) << row.qsos << " " << row.zero << " " << row.scoring;
  }
}

} // namespace
} // namespace velmora::form
