// The way back's flow against a view that only records: what every window
// shows and keeps, whatever its toolkit.
#include "ui/form/way_back_presenter.h"

#include "conversion/to_edi/edi_run.h"
#include "tests/ui/form/way_back_fake_view.h"
#include "tests/support/test_support.h"
#include "tests/support/way_back_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::form {
namespace {

using test::Contest;
using test::ReadFile;
using test::TempDir;

// The run the form stands for, written into a folder of its own.
std::map<std::string, std::string> RunInCopy(const TempDir &dir, const std::string &log, EdiRunOptions options) {
  // The folder lies inside the test's own, which EdiLogs does not descend into, so the expected
  // logs do not mix with those the form wrote.
  const std::filesystem::path folder = dir.path() / "expected";
  std::filesystem::create_directories(folder);
  options.SourceFile = (folder / std::filesystem::path(log).filename()).string();
  // copy_file throws if the target is there already, so one test can call this once for a given
  // log name.
  std::filesystem::copy_file(log, options.SourceFile);
  // ASSERT cannot be used in a function that returns a value, so a failed run is reported and the
  // comparison still follows.
  EXPECT_EQ(RunEdiConversion(options).What, EdiRunResult::Outcome::Written);
  return EdiLogs(folder);
}

TEST(WayBackPresenterTest, ALogReadChoosesItsPeriodAndWritesWhatTheRunWrites) {
  TempDir dir;
  const std::string log = dir.Write("contest.adi", Contest("20260606"));
  FakeView view;
  // With nothing kept, Restore leaves the section empty, which brings up the warning checked next.
  view.Restore();
  EXPECT_TRUE(view.sectionWarning);
  view.OpenLog(log);
  EXPECT_TRUE(view.shownLog);
  EXPECT_EQ(view.summaryLine, "contest.adi: 12 QSOs from 50 MHz up, in 1 period of activity.");
  // The last QSO is at 14:21; To is the minute after it.
  EXPECT_EQ(view.from + " " + view.to, "2026-06-06 14:10 2026-06-06 14:22");
  EXPECT_TRUE(view.editable);
  EXPECT_EQ(view.fields["TDate.first"] + " " + view.fields["TDate.last"], "2026-06-06 2026-06-06");
  EXPECT_EQ(view.hints["PWWLo"], "JO62QM");
  EXPECT_EQ(view.hints["TName"], "IARU-R1-VHF");
  view.Type("PSect", "SINGLE");
  EXPECT_FALSE(view.sectionWarning);
  EXPECT_EQ(view.status, "") << "nothing written yet to be outdated";
  // Position 1 is mgm. Setting the member tells the flow nothing, so OptionsEdited has to follow,
  // as a window would call it.
  view.scoring = 1;
  view.OptionsEdited();
  view.Write();
  EXPECT_EQ(view.status, "2 EDI logs written from contest.adi: 144 MHz 8 QSOs, 432 MHz 4 QSOs.");
  ASSERT_EQ(view.rows.size(), 2u);
  // BestDx starts with the call and goes on after a semicolon; the helper must return exactly that
  // first part.
  EXPECT_EQ(view.rows[0].BestDx.substr(0, view.rows[0].BestDx.find(';')), BestDxCall(view.rows[0]));
  // Each log checked at once by the run's rule: its row says so first.
  for (const auto &own : view.rowNotes.own) {
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(own.front().starts_with("checked: nothing refused, the score stands")) << own.front();
  }
  // Spells out the run that the form should ask for. The call and locator are not set, as the log
  // brings its own. The two maps are then compared by file name and by full content, so a single
  // differing byte fails.
  EdiRunOptions expected;
  expected.From = ParseUtcMoment("2026-06-06 14:10");
  expected.To = ParseUtcMoment("2026-06-06 14:22");
  expected.Settings = {{"PSect", "SINGLE"}};
  expected.Scoring = ScoringRule::Mgm;
  expected.Version = VELMORA_VERSION;
  EXPECT_EQ(EdiLogs(dir.path()), RunInCopy(dir, log, expected));
  // A change after the run: its rows no longer stand.
  view.Type("PWWLo", "JO6");
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(view.status, kOutdated);
  EXPECT_FALSE(view.errors["PWWLo"].empty());
  view.Write();
  // A field with an error stops the write before a run, and the focus goes to that field.
  EXPECT_EQ(view.status, kMendTheField);
  EXPECT_EQ(view.focus, "PWWLo");
}

// A contest of the table the log fits is offered first; chosen, it sets its
// period and rule, and the next log that fits it opens with it.
TEST(WayBackPresenterTest, AContestChosenSetsItsRuleAndIsKept) {
  TempDir dir;
  std::string september = "Made for a test\n<ADIF_VER:5>3.1.4 <EOH>\n";
  // Makes QX0ABC to QX3ABC, one minute apart from 15:00 to 15:03.
  for (int i = 0; i < 4; ++i)
    september += test::Record("QX" + std::to_string(i) + "ABC", "20260905", "150" + std::to_string(i), "2m");
  const std::string log = dir.Write("september.adi", september);
  FakeView view;
  view.Restore();
  // Starts from mgm, so that km further down must come from the contest chosen and not from the
  // default.
  view.scoring = 1;
  view.OpenLog(log);
  ASSERT_EQ(view.Choices().at(0).kind, ContestChoice::Kind::Preset);
  EXPECT_EQ(view.Choices()[0].label, "IARU Region 1 VHF 2026, 4 QSOs");
  EXPECT_NE(view.chosen, 0u) << "offered, not chosen";
  view.ChooseContest(0);
  // The contest's full 24 hours, not the few minutes the log covers.
  EXPECT_EQ(view.from + " " + view.to, "2026-09-05 14:00 2026-09-06 14:00");
  EXPECT_EQ(view.scoring, 0u) << "the contest's rule, km";
  EXPECT_EQ(view.Options().ContestPreset, "iaru-r1-vhf");
  EXPECT_EQ(view.kept[kKeptContest], "iaru-r1-vhf");
  EXPECT_EQ(view.warnings["PSect"], "IARU Region 1 VHF wants a section: SINGLE, MULTI or 6 HOURS.") << "its sections";
  EXPECT_EQ(view.suggestions["PSect"], (std::vector<std::string>{"SINGLE", "MULTI", "6 HOURS"}));
  // Typed over the contest's: said with the logs written.
  view.scoring = 1;
  view.multiplier = "2";
  view.OptionsEdited();
  view.Write();
  EXPECT_NE(view.notes.find("Points per QSO: mgm, typed over IARU Region 1 VHF's km"), std::string::npos) << view.notes;
  EXPECT_NE(view.notes.find("Band multiplier 2, typed over IARU Region 1 VHF's own"), std::string::npos) << view.notes;
  // Back to the contest's own rule and multiplier before the kept values are copied, because typed
  // ones would be carried into the next start.
  view.scoring = 0;
  view.multiplier = "1";
  view.OptionsEdited();
  FakeView again;
  // The copied map plays the next start. It has to be in place before Restore, which reads it.
  again.kept = view.kept;
  again.Restore();
  again.OpenLog(log);
  EXPECT_EQ(again.chosen, 0u) << "the contest kept";
  EXPECT_EQ(again.Options().ContestPreset, "iaru-r1-vhf");
}

TEST(WayBackPresenterTest, TheDaysFollowTheContestUntilTyped) {
  TempDir dir;
  FakeView view;
  view.Restore();
  view.OpenLog(dir.Write("logbook.adi", test::TwoYears()));
  // The log opened on 2026-06-06, so a first day of the 8th falls after the last. The error shows
  // at the last day, though the first was edited.
  view.Type("TDate.first", "2026-06-08");
  EXPECT_EQ(view.errors["TDate.last"], kDaysInOrder);
  view.Type("TDate.first", "2026-06-05");
  EXPECT_EQ(view.errors["TDate.last"], "") << "the last day checked again";
  view.Choose("2024-09-07");
  // One typed day stops both from following: the 2024 contest is chosen, yet the 2026 days stay.
  EXPECT_EQ(view.fields["TDate.first"] + " " + view.fields["TDate.last"], "2026-06-05 2026-06-06");
  // Typing exactly the days of the chosen contest ends that hold, and the next choice moves them
  // again.
  view.Type("TDate.first", "2024-09-07");
  view.Type("TDate.last", "2024-09-07");
  view.Choose("2026-06-06");
  EXPECT_EQ(view.fields["TDate.first"] + " " + view.fields["TDate.last"], "2026-06-06 2026-06-06")
      << "the contest's own again: they follow";
  view.Choose("2024-09-07");
  view.Type("TDate.last", "2024-09-09");
  view.Type("RName", "Jane Example");
  view.scoring = 2;
  view.multiplier = "3";
  view.OptionsEdited();
  // Forgetting drops the typed name, rule, multiplier and kept values, but not the log or its
  // choice: the days return to those of the 2024 contest still chosen.
  view.Forget();
  EXPECT_EQ(view.fields["TDate.first"] + " " + view.fields["TDate.last"], "2024-09-07 2024-09-07");
  EXPECT_EQ(view.fields["RName"], "");
  EXPECT_EQ(view.scoring, 0u);
  EXPECT_EQ(view.multiplier, "1");
  EXPECT_TRUE(view.kept.empty());
  EXPECT_EQ(view.status, kForgotten);
}

// From and To typed lead: the days follow them, the list says they are
// typed, and the file holds what the form shows.
TEST(WayBackPresenterTest, APeriodTypedLeads) {
  TempDir dir;
  FakeView view;
  view.Restore();
  view.Type("PSect", "SINGLE");
  const std::string log = dir.Write("contest.adi", Contest("20260606"));
  view.OpenLog(log);
  // The entry in the list must stay the same under a typed period; periodTyped alone tells that
  // From and To no longer come from it.
  const std::size_t chosen = view.chosen;
  view.TypePeriod("2026-06-05 14:00", "2026-06-06 14:22");
  EXPECT_TRUE(view.periodTyped);
  EXPECT_EQ(view.chosen, chosen);
  EXPECT_EQ(view.fields["TDate.first"] + " " + view.fields["TDate.last"], "2026-06-05 2026-06-06");
  view.Write();
  // The file name carries the first day, so a typed From renames the log as well. If no such file
  // was written, the map gives an empty text and the check fails without a crash.
  EXPECT_NE(EdiLogs(dir.path())["QY2XYZ_144MHz_20260605.edi"].find("TDate=20260605;20260606\r\n"),
            std::string::npos);
  // To is not included, so the period ends at 23:59 on the 6th and the 7th is no day of it.
  view.TypePeriod("2026-06-06 14:10", "2026-06-07 00:00");
  EXPECT_EQ(view.fields["TDate.first"] + " " + view.fields["TDate.last"], "2026-06-06 2026-06-06")
      << "To is the minute after the last: midnight ends the day before";
  view.Write();
  EXPECT_NE(EdiLogs(dir.path())["QY2XYZ_144MHz_20260606.edi"].find("TDate=20260606;20260606\r\n"),
            std::string::npos);
  view.TypePeriod("2026-06-06 14:10", "2026-06-06 14:22");
  EXPECT_FALSE(view.periodTyped) << "the choice's own period again";
  // From here on the last day is the user's, so the new period below must leave it alone.
  view.Type("TDate.last", "2026-06-07");
  view.TypePeriod("2026-06-05 14:00", "2026-06-06 14:22");
  EXPECT_EQ(view.fields["TDate.last"], "2026-06-07") << "days the user typed stay";
  // The date has the right shape but is not in the calendar; the error belongs to From, since To
  // is valid.
  view.TypePeriod("2022-02-30 10:00", "2026-06-06 14:22");
  EXPECT_EQ(view.fromError, "2022-02-30 is no day of February 2022.");
}

// The logs go to the folder chosen (kept for the next start); one that
// takes no file says so and offers another.
TEST(WayBackPresenterTest, TheLogsGoToTheFolderChosen) {
  TempDir dir;
  FakeView view;
  view.Restore();
  view.Type("PSect", "SINGLE");
  view.OpenLog(dir.Write("contest.adi", Contest("20260606")));
  std::filesystem::create_directory(dir / "contests");
  view.folder = dir / "contests";
  // This notice is what gets the folder kept; the write below reads the folder from the view
  // again.
  view.OptionsEdited();
  EXPECT_EQ(view.kept[kKeptFolder], dir / "contests");
  view.Write();
  EXPECT_EQ(EdiLogs(dir / "contests").size(), 2u);
  EXPECT_TRUE(EdiLogs(dir.path()).empty());
  // A plain file stands where a folder should be, so the logs cannot be created and the run fails
  // at writing.
  view.folder = dir.Write("notes.txt", "not a folder");
  view.Write();
  EXPECT_TRUE(view.status.starts_with("Cannot write")) << view.status;
  EXPECT_TRUE(view.status.ends_with(kChooseAnotherFolder)) << view.status;
  EXPECT_EQ(view.focus, "folder");
}

TEST(WayBackPresenterTest, WhatIsTypedIsKeptForTheNextStart) {
  TempDir dir;
  const std::string templ = dir.Write("template.edi", "[REG1TEST;1]\r\nPCall=QY9OLD\r\nPWWLo=IO84NI\r\n"
                                                      "RName=Jane Example\r\n[Remarks]\r\nTnx\r\n[QSORecords;0]\r\n");
  // Declared outside the block so that it outlives the first view, as settings outlive a closed
  // window.
  std::map<std::string, std::string> kept;
  {
    FakeView view;
    view.Restore();
    view.FillFrom(templ);
    EXPECT_EQ(view.status, FilledStatus("template.edi"));
    view.Type("PSect", "MULTI");
    view.multiplier = "2";
    view.OptionsEdited();
    kept = view.kept;
  }
  EXPECT_EQ(kept["RName"], "Jane Example");
  // The template's call is kept under a key of its own, which lets the next start tell it from a
  // typed one.
  EXPECT_EQ(kept[KeptFilled("PCall")], "QY9OLD");
  EXPECT_EQ(kept[kKeptRemarks], "Tnx");
  FakeView again;
  again.kept = kept;
  again.Restore();
  EXPECT_EQ(again.fields["PSect"], "MULTI");
  EXPECT_EQ(again.remarks, std::vector<std::string>{"Tnx"});
  EXPECT_EQ(again.multiplier, "2");
  again.OpenLog(dir.Write("contest.adi", Contest("20260606")));
  const EdiRunOptions options = again.Options();
  // The call and locator travel apart from the settings so that the log's own can win over them.
  // The name is not among them: it was filled in as ordinary text.
  const std::vector<std::pair<std::string, std::string>> fromTemplate = {{"PCall", "QY9OLD"}, {"PWWLo", "IO84NI"}};
  EXPECT_EQ(options.TemplateKeys, fromTemplate) << "the ADIF's own station holds over them";
  EXPECT_EQ(options.BandMultiplier, 2);
  // Typing over a filled value empties its template entry, or the old call would come back at the
  // next start.
  again.Type("PCall", "QY2ABC");
  EXPECT_EQ(again.kept[KeptFilled("PCall")], "") << "typed over: the user's own";
  again.FillFrom(dir.Write("letter.txt", "Dear contest manager\n"));
  EXPECT_EQ(again.status, NotAnEdiLog("letter.txt"));
}

// A field shows what the file will hold: typed text is the user's, the
// rest is the plan's grey hint, an EDI log's own call and locator too.
TEST(WayBackPresenterTest, TheFieldsShowWhatTheFileHolds) {
  TempDir dir;
  std::string log = Contest("20260606");
  // Cuts out the locator field wherever it occurs; 24 is the length of the text searched for, with
  // its closing space.
  for (std::size_t at; (at = log.find("<MY_GRIDSQUARE:6>JO62QM ")) != std::string::npos;)
    log.erase(at, 24);
  FakeView view;
  view.Restore();
  view.OpenLog(dir.Write("nolocator.adi", log));
  EXPECT_EQ(view.hints["PCall"], "QY2XYZ") << "the log's own call, though it gives no locator";
  EXPECT_EQ(view.hints["TName"], "IARU-R1-VHF");
  view.Type("PWWLo", "JO6");
  EXPECT_EQ(view.hints["TName"], "IARU-R1-VHF") << "a locator not yet right is left out of the plan";
  // Emptied again, so that the locator is open for the template to supply.
  view.Type("PWWLo", "");
  view.FillFrom(dir.Write("template.edi", "[REG1TEST;1]\r\nPCall=QY9OLD\r\nPWWLo=IO84NI\r\n"
                                          "RName=Jane Example\r\n[QSORecords;0]\r\n"));
  EXPECT_EQ(view.fields["PCall"], "") << "the template's call is no typed one";
  EXPECT_EQ(view.fields["RName"], "Jane Example");
  EXPECT_EQ(view.hints["PCall"], "QY2XYZ") << "the ADIF log's call is the file's";
  // Precedence is settled key by key: the log has a call but no locator, so the two hints come
  // from different sources.
  EXPECT_EQ(view.hints["PWWLo"], "IO84NI") << "where the log has none, the template's";
  view.Write();
  // The template holds this same line, but EdiLogs leaves template.edi out, so the match must come
  // from a log that was written.
  EXPECT_EQ(EdiLogs(dir.path()).begin()->second.find("PWWLo=IO84NI\r\n") != std::string::npos, true);
  // A choice no log can be planned for yet still shows what the log gives.
  view.OpenLog(dir.Write("logbook.adi", test::TwoYears()));
  view.Choose("Contest ID IARU-R1-VHF");
  EXPECT_EQ(view.hints["PCall"], "QY2XYZ");
}

TEST(WayBackPresenterTest, ARefusalIsShownWhereItsFaultLies) {
  TempDir dir;
  FakeView view;
  view.Restore();
  view.OpenLog(dir.Write("logbook.adi", test::TwoYears()));
  // This ID occurs in both years, so the choice has no single period: From and To take no input
  // and the run refuses it.
  view.Choose("Contest ID IARU-R1-VHF");
  EXPECT_FALSE(view.editable);
  view.Write();
  EXPECT_NE(view.status.find("more than one contest"), std::string::npos) << view.status;
  EXPECT_NE(view.notes.find("2024-09-07"), std::string::npos) << "the periods found";
  EXPECT_EQ(view.focus, "contest");

  std::string log = Contest("20260606");
  // The same cut for the station's call, 27 characters with the closing space.
  for (std::size_t at; (at = log.find("<STATION_CALLSIGN:6>QY2XYZ ")) != std::string::npos;)
    log.erase(at, 27);
  view.OpenLog(dir.Write("nocall.adi", log));
  view.Write();
  EXPECT_EQ(view.errors["PCall"], kNoOwnCall);
  EXPECT_EQ(view.focus, "PCall");
  EXPECT_EQ(view.status, "Nothing written: the own call is missing.");

  // A multiplier of 0 is below the lowest allowed, 1. The fault is left standing for the two
  // writes below.
  view.multiplier = "0";
  view.OptionsEdited();
  EXPECT_EQ(view.multiplierError, kMultiplierRule);
  // Mends the missing call first, which leaves the multiplier as the fault that gets the focus.
  view.Type("PCall", "QY2XYZ");
  view.Write();
  EXPECT_EQ(view.status, kMendTheField);
  EXPECT_EQ(view.focus, "multiplier");
  // To now lies before From while the multiplier is still wrong, so the focus shows which of the
  // two is reported first.
  view.TypePeriod("2026-06-06 14:30", "2026-06-06 14:00");
  EXPECT_EQ(view.toError, kAfterFrom);
  view.Write();
  EXPECT_EQ(view.focus, "to") << "the period before the rest";
}

TEST(WayBackPresenterTest, AFileThatIsNoLogIsSaidAndWritesNothing) {
  TempDir dir;
  FakeView view;
  view.Restore();
  // The 20 m band lies near 14 MHz, below the 50 MHz from which QSOs count here, so the file reads
  // well but leaves nothing to use.
  view.OpenLog(dir.Write("hf.adi", test::Record("QX1ABC", "20260606", "1400", "20m")));
  EXPECT_EQ(view.problem, "\"hf.adi\" holds no QSO from 50 MHz up.");
  EXPECT_FALSE(view.HasLog());
  view.Write();
  // Without a log a write does nothing, and the status stays empty instead of telling of a
  // failure.
  EXPECT_EQ(view.status, "");
  view.OpenLog(dir / "missing.adi");
  EXPECT_NE(view.problem.find("missing.adi"), std::string::npos) << view.problem;
}

} // namespace
} // namespace velmora::form
