// The check's flow against a view that only records: what every window
// shows of a log, whatever its toolkit.
#include "ui/form/check_presenter.h"

#include "ui/form/check_form.h"
#include "ui/form/way_back_flow.h"
#include "tests/support/check_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/way_back_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::form {
namespace {

using test::ReadFile;
using test::TempDir;

const std::string kExamples = VELMORA_SOURCE_DIR "/examples/";

// Replaces the first occurrence only. A missing one fails the test but returns the text unchanged,
// because passing npos on to replace would throw std::out_of_range.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Stands in for a window. The Show and Set hooks store what the presenter sends in public fields,
// and the getters hand some of those fields back, so a test plays the user by writing a field and
// calling the presenter's public method.
class FakeView : public CheckPresenter {
public:
  // While ShowContests has not been called, chosen stays at 99, out of range for the empty
  // contests.
  std::size_t scoring = 0, sort = 0, chosen = 99;
  std::string multiplier = "1", path, problem, summary, pattern, fix, status;
  std::vector<std::string> contests;
  std::vector<TotalRow> totals;
  std::vector<FindingRow> rows;
  bool folded = true;
  std::vector<std::pair<std::string, std::int64_t>> opened;

protected:
  std::size_t ScoringShown() const override { return scoring; }
  std::string MultiplierText() const override { return multiplier; }
  std::size_t SortShown() const override { return sort; }
  void ShowLog(const std::string &shown, const std::string &why) override {
    path = shown;
    problem = why;
  }
  void ShowContests(const std::vector<std::string> &labels, std::size_t index) override {
    contests = labels;
    chosen = index;
  }
  // Writes the fields that ScoringShown and MultiplierText read, so a rule the presenter sets is
  // also the one it finds at its next look.
  void SetScoring(std::size_t choice, int times) override {
    scoring = choice;
    multiplier = std::to_string(times);
  }
  void ShowSummary(const std::string &lines, const std::vector<TotalRow> &rows) override {
    summary = lines;
    totals = rows;
  }
  void ShowPattern(const std::string &text, const std::string &advice) override {
    pattern = text;
    fix = advice;
  }
  // Takes the whole table each time instead of appending, so row numbers in the tests refer to the
  // latest call.
  void ShowFindings(const std::vector<FindingRow> &shown, bool fold) override {
    rows = shown;
    folded = fold;
  }
  void SetStatus(const std::string &text) override { status = text; }
  void OpenAtLine(const std::string &file, std::int64_t line) override { opened.emplace_back(file, line); }
  std::string KeptContest() const override { return kept; }
  void KeepContest(const std::string &id) override { kept = id; }
  // Returning false asks for the check to stop. With cancelAtSecond set, the second step first
  // calls Open again; had that started a check of its own, its steps would have lengthened
  // progress past 2 and this would return true, so the cancel the test expects would not come.
  bool ShowProgress(int permille) override {
    progress.push_back(permille);
    rowsAsChecked.push_back(rows.size());
    if (progress.size() == 2 && cancelAtSecond)
      Open(path); // a window's event meanwhile starts nothing
    return !(cancelAtSecond && progress.size() == 2);
  }
  void HideProgress() override { progress.push_back(-1); }

public:
  std::string kept;
  std::vector<int> progress; // -1 where it was hidden
  std::vector<std::size_t> rowsAsChecked; // the findings' rows shown at each step
  bool cancelAtSecond = false;
};

TEST(CheckPresenter, TheWorkedExampleStands) {
  FakeView view;
  view.Open(kExamples + "contest-expected-km.edi");
  EXPECT_EQ(view.problem, "");
  // rfind with start 0 can match only at the beginning, so 0 means the summary starts with this
  // text and may go on after it.
  EXPECT_EQ(view.summary.rfind("QY2XYZ/P on 144 MHz, 13 QSO lines, by the km rule: nothing refused, the score stands",
                               0),
            0u);
  EXPECT_EQ(view.status, "contest-expected-km.edi: nothing refused, the score stands.");
  EXPECT_EQ(view.pattern, "");
  // The rows are the check's findings, in its order: what --check --json lists.
  const CheckResult checked = CheckEdiFile(kExamples + "contest-expected-km.edi", view.Options());
  // Has to stop the test on a mismatch, as the loop below indexes both lists by the same i.
  ASSERT_EQ(view.rows.size(), checked.Logs[0].Findings.size());
  for (std::size_t i = 0; i < view.rows.size(); ++i)
    EXPECT_EQ(view.rows[i].text, checked.Logs[0].Findings[i].Text);
  EXPECT_EQ(view.contests.front(), kNoContest) << "no contest runs on its days";
}

TEST(CheckPresenter, FindingsFoldSortAndShowTheirLine) {
  TempDir dir;
  std::string text = ReadFile(kExamples + "contest-expected-km.edi");
  // Every QSO's points off (1 each): more than ten alike; and one refused line.
  for (std::size_t at = 0; (at = text.find("\n2606", at)) != std::string::npos; ++at) {
    // Here at is the newline before a QSO date. Passing ten semicolons lands on the eleventh
    // field, the points: in 260606;1402;CALL;1;59;001;59;002;;JO73AA;72 the tenth semicolon stands
    // before 72.
    std::size_t field = at;
    for (int semicolons = 0; semicolons < 10; ++semicolons)
      field = text.find(';', field) + 1;
    // Erasing up to the next semicolon removes the number whatever its length, and a single 1
    // takes its place. Both edits lie after at, so the search position stays valid.
    text.erase(field, text.find(';', field) - field);
    text.insert(field, 1, '1');
  }
  // Hour 24 and minute 60 are both out of range, which makes this line a refused finding among
  // many that only cost points.
  text = Replaced(text, "260606;1402;", "260606;2460;");
  FakeView view;
  view.Open(dir.Write("log.edi", text));
  ASSERT_FALSE(view.rows.empty());
  EXPECT_TRUE(view.rows.back().fold) << "the points past the tenth folded";
  const std::size_t folded = view.rows.size();
  view.ToggleFold();
  EXPECT_FALSE(view.folded);
  EXPECT_GT(view.rows.size(), folded);
  view.sort = 1;
  view.SortEdited();
  EXPECT_EQ(view.rows.front().severity, "refused");
  EXPECT_EQ(view.rows.front().field, "time");
  // The argument is a row of the table as now sorted, so row 0 is the refused time. The line
  // opened is counted from the top of the file, header included: 41, though the log has 13 QSOs.
  view.ShowLineOfRow(0);
  ASSERT_EQ(view.opened.size(), 1u);
  EXPECT_EQ(view.opened[0].second, 41);
}

TEST(CheckPresenter, TheRuleTheClaimsFollowIsOneChoiceAway) {
  FakeView view;
  view.Open(kExamples + "contest-expected-mgm.edi");
  EXPECT_NE(view.pattern.find("is this an mgm contest?"), std::string::npos) << view.pattern;
  EXPECT_EQ(view.fix, "Points per QSO: mgm");
  EXPECT_EQ(view.pattern.find("--"), std::string::npos) << "no option in a window's words";
  // Applies the proposed rule and checks the log again: scoring goes from 0 to 1, and as the
  // claims now agree the pattern is emptied.
  view.UsePattern();
  EXPECT_EQ(view.scoring, 1u);
  EXPECT_EQ(view.pattern, "");
  EXPECT_EQ(view.status, "contest-expected-mgm.edi: nothing refused, the score stands.");
}

TEST(CheckPresenter, TheContestTheLogFitsComesFirst) {
  TempDir dir;
  std::string text = ReadFile(kExamples + "contest-expected-km.edi");
  text = Replaced(text, "TDate=20260606;20260607", "TDate=20260905;20260906");
  // Each round searches from the start and the loop ends when no match is left. The leading
  // newline ties the match to a line's start; 8 is its length with newline and semicolon.
  for (std::size_t at; (at = text.find("\n260606;")) != std::string::npos;)
    text.replace(at, 8, "\n260905;");
  for (std::size_t at; (at = text.find("\n260607;")) != std::string::npos;)
    text.replace(at, 8, "\n260906;");
  FakeView view;
  view.scoring = 2; // squares, as a window last left it
  view.Open(dir.Write("sept.edi", text));
  ASSERT_GE(view.contests.size(), 2u);
  EXPECT_EQ(view.contests[0], "IARU Region 1 VHF");
  EXPECT_EQ(view.contests[1], kNoContest);
  EXPECT_EQ(view.chosen, 1u) << "offered, not chosen";
  // Picking the contest replaces the 2 set above by the contest's own rule and stores its id
  // through KeepContest.
  view.ChooseContest(0);
  EXPECT_EQ(view.scoring, 0u) << "the contest's km rule";
  EXPECT_EQ(view.multiplier, "1");
  EXPECT_EQ(view.Options().ContestPreset, "iaru-r1-vhf");
  // Kept: the next log that fits it is checked against it at once; one
  // that does not fits none.
  EXPECT_EQ(view.kept, "iaru-r1-vhf");
  FakeView again;
  again.kept = view.kept;
  again.Open(dir / "sept.edi");
  EXPECT_EQ(again.chosen, 0u);
  EXPECT_EQ(again.Options().ContestPreset, "iaru-r1-vhf");
  // This log's June days fit no contest, so the list falls back to none. That is the presenter's
  // doing, not the user's choice, and must not overwrite the kept id.
  again.Open(kExamples + "contest-expected-km.edi");
  EXPECT_EQ(again.contests[again.chosen], kNoContest);
  EXPECT_EQ(again.kept, "iaru-r1-vhf") << "not chosen away";
}

// A log the way back wrote for a contest, opened as written: the contest
// chosen, the rule and the band's multiplier its, and its score stands.
TEST(CheckPresenter, ALogWrittenOpensAsItWasScored) {
  TempDir dir;
  std::string evening = "made by hand <EOH>\n";
  for (const char *call : {"QX1ABC", "QX2ABC"})
    evening += test::Record(call, "20270126", "1900", "3cm");
  EdiRunOptions run;
  run.SourceFile = dir.Write("evening.adi", evening);
  run.Settings = {{"PSect", "S"}};
  run.ContestPreset = "nac-microwaves";
  const EdiRunResult result = RunEdiConversion(run);
  ASSERT_EQ(result.Logs.size(), 1u);
  FakeView view;
  // The options are derived from the run, so the check starts from the run's choices and not from
  // what the window last showed.
  view.OpenAs(result.Logs[0].Path, CheckOptionsOfRun(run, result.Logs[0].Path));
  ASSERT_LT(view.chosen, view.contests.size());
  EXPECT_EQ(view.Contests()[view.chosen].contest, FindContest("nac-microwaves"));
  EXPECT_EQ(view.multiplier, "5") << "10 GHz in the NAC";
  EXPECT_TRUE(view.status.ends_with(": nothing refused, the score stands.")) << view.status;
  // Written by another rule over the contest's, with that contest kept from
  // an earlier check: the log's own rule holds.
  run.Scoring = ScoringRule::Mgm;
  const EdiRunResult mgm = RunEdiConversion(run);
  ASSERT_EQ(mgm.Logs.size(), 1u);
  FakeView kept;
  kept.kept = "nac-microwaves";
  kept.OpenAs(mgm.Logs[0].Path, CheckOptionsOfRun(run, mgm.Logs[0].Path));
  EXPECT_EQ(kept.scoring, 1u) << "mgm";
  EXPECT_EQ(kept.Contests()[kept.chosen].contest, FindContest("nac-microwaves"));
  EXPECT_TRUE(kept.status.ends_with(": nothing refused, the score stands.")) << kept.status;
}

// A long log shows how far its check is, and its findings as it goes, then
// hides the bar; Cancel stops it and shows nothing of it.
TEST(CheckPresenter, ALongLogShowsItsProgressAndCancelStopsIt) {
  TempDir dir;
  // Long enough that the first lines' findings are in before the last step.
  std::string log = test::LongEdiLog(ReadFile(kExamples + "contest-expected-km.edi"), 60000);
  // Shortens the sent report 59 to 5 in the first generated line; 15 is the length of the text
  // replaced.
  log.replace(log.find(";59;001;59;002;"), 15, ";5;001;59;002;"); // a finding on the first QSO line
  const std::string path = dir.Write("long.edi", log);
  FakeView view;
  view.Open(path);
  ASSERT_GE(view.progress.size(), 3u);
  EXPECT_EQ(view.progress.back(), -1) << "hidden at the end";
  EXPECT_GT(view.progress[1], view.progress[0]);
  EXPECT_LE(view.progress[view.progress.size() - 2], 1000);
  EXPECT_EQ(view.problem, "");
  EXPECT_FALSE(view.rows.empty());
  EXPECT_GT(*std::max_element(view.rowsAsChecked.begin(), view.rowsAsChecked.end()), 0u)
      << "the table fills as the check goes";
  FakeView cancelled;
  cancelled.cancelAtSecond = true;
  cancelled.Open(path);
  EXPECT_EQ(cancelled.problem, std::string(kCheckCancelled) + ".");
  EXPECT_FALSE(cancelled.HasLog());
  EXPECT_EQ(cancelled.progress.back(), -1);
}

TEST(CheckPresenter, TheMendedCopyIsWrittenAndChecked) {
  TempDir dir;
  const std::string text = Replaced(ReadFile(kExamples + "contest-expected-km.edi"), "CQSOP=3454", "CQSOP=3000");
  FakeView view;
  view.Open(dir.Write("log.edi", text));
  EXPECT_EQ(view.status, "log.edi: not as robots and managers want it.");
  view.Mend();
  EXPECT_EQ(view.status, "Wrote log_mended.edi; checked: nothing refused, the score stands.");
  // Comparing whole files shows that mending restored the CQSOP value and left every other byte as
  // it was.
  EXPECT_EQ(ReadFile(dir / "log_mended.edi"), ReadFile(kExamples + "contest-expected-km.edi"));
}

TEST(CheckPresenter, WhatIsNoEdiLogIsSaid) {
  FakeView view;
  view.Open(kExamples + "contest.adi");
  EXPECT_NE(view.problem.find("is an ADIF log: ADIF \u2192 EDI writes its EDI logs."), std::string::npos)
      << view.problem;
  EXPECT_FALSE(view.HasLog());
}

TEST(CheckElements, ShortcutsAreOneEach) {
  std::string keys;
  for (const Element &element : kCheckElements) {
    const char *caption = element.caption;
    const char *mark = caption ? std::strchr(caption, '&') : nullptr;
    if (mark == nullptr)
      continue;
    // Lower-cased so that &S and &s count as the same key. The cast to unsigned char is needed
    // because tolower is undefined for most negative values.
    const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(mark[1])));
    EXPECT_EQ(keys.find(key), std::string::npos) << caption;
    keys += key;
  }
}

} // namespace
} // namespace velmora::form
