// The check of an EDI log: planted faults each found at their line with the
// severity robots give them, changes robots accept costing nothing, the
// rule the claims follow named once, and every log the way back writes
// passing.
#include "conversion/check/edi_check.h"
#include "conversion/edi/edi_log.h"

#include "conversion/to_edi/edi_run.h"
#include "tests/conversion/to_edi/edi_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace velmora {
namespace {

using test::ReadFile;
using test::TempDir;

const std::string kExample = VELMORA_SOURCE_DIR "/examples/contest-expected-km.edi";
constexpr std::int64_t kFirstQso = 41; // its first QSO line

// Changes the first occurrence only. A text that is not found fails the test and comes back
// unchanged; otherwise a plant that no longer fits the example would quietly check a log without
// its fault.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Writes the text as log.edi, over any earlier one in the folder, and checks it. The text must be
// read as exactly one log. EXPECT is used because ASSERT cannot return from a function that gives
// a value; with no log at all an empty one is returned, so that front is not called on an empty
// list.
CheckedLog Checked(const TempDir &dir, const std::string &text, CheckOptions options = {}) {
  const CheckResult result = CheckEdiFile(dir.Write("log.edi", text), options);
  EXPECT_EQ(result.NotALog, "");
  EXPECT_EQ(result.Logs.size(), 1u);
  return result.Logs.empty() ? CheckedLog{} : result.Logs.front();
}

bool Found(const CheckedLog &log, std::int64_t line, const std::string &key, Severity level) {
  for (const CheckFinding &finding : log.Findings) {
    if (finding.Line == line && finding.Key == key && finding.Level == level)
      return true;
  }
  return false;
}

// One finding a line, shown when an expectation fails, so that the reader sees what the check
// found instead.
std::string Listed(const CheckedLog &log) {
  std::string all;
  for (const CheckFinding &finding : log.Findings)
    all += std::to_string(finding.Line) + " " + finding.Key + " " + SeverityName(finding.Level) + ": " +
           finding.Text + "\n";
  return all;
}

TEST(EdiCheck, TheWorkedExamplePasses) {
  TempDir dir;
  const CheckedLog log = Checked(dir, ReadFile(kExample));
  EXPECT_TRUE(log.Passes()) << Listed(log);
  // The claims are read from the header and the recomputed values come from the QSO lines. The
  // fixed total and the ODX text pin both down, so an error shared by the two sides is still
  // noticed.
  EXPECT_EQ(log.Claimed.Points, log.Recomputed.Points);
  EXPECT_EQ(log.Claimed.Total, 3454);
  EXPECT_EQ(log.OdxRecomputed, "QZ2CD;IO92AA;1043");
}

// A fault a class, planted in the example: found at its line, as robots weigh it.
TEST(EdiCheck, PlantedFaultsAreFoundWhereTheyAre) {
  const std::string example = ReadFile(kExample);
  // Must match the example's first QSO line byte for byte. It has 14 semicolons and so 15 fields;
  // one more semicolon makes the 16th, empty field that is refused.
  const std::string first = "260606;1402;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;72;N;N;;";
  const struct {
    const char *name;
    // Gets the whole example and returns it with the fault. Patterns that take out or add whole
    // lines include the \r\n, because the example ends its lines so.
    std::function<std::string(const std::string &)> plant;
    std::int64_t line;
    const char *key;
    // Refused and Points both make the log fail, Note does not.
    Severity level;
  } rows[] = {
      {"a misspelt identifier", [](auto t) { return Replaced(t, "[REG1TEST;1]", "[REGITEST;1]"); }, 1, "REG1TEST",
       Severity::Refused},
      {"a blank line before it", [](auto t) { return "\r\n" + t; }, 2, "REG1TEST", Severity::Refused},
      {"a records line that miscounts", [](auto t) { return Replaced(t, "[QSORecords;13]", "[QSORecords;12]"); }, 40,
       "QSORecords", Severity::Refused},
      {"a 16th, empty field", [&](auto t) { return Replaced(t, first, first + ";"); }, kFirstQso, "line",
       Severity::Refused},
      {"no own call", [](auto t) { return Replaced(t, "PCall=QY2XYZ/P\r\n", ""); }, 39, "PCall", Severity::Refused},
      {"a 4-character own locator", [](auto t) { return Replaced(t, "PWWLo=JO62QM", "PWWLo=JO62"); }, 5, "PWWLo",
       Severity::Refused},
      {"a band no robot reads", [](auto t) { return Replaced(t, "PBand=144 MHz", "PBand=Two metres"); }, 10, "PBand",
       Severity::Refused},
      {"an 8-digit date", [&](auto t) { return Replaced(t, first, "20" + first); }, kFirstQso, "date",
       Severity::Refused},
      {"a time that is none", [&](auto t) { return Replaced(t, "260606;1402;", "260606;2460;"); }, kFirstQso, "time",
       Severity::Refused},
      {"a mode that is no code", [&](auto t) { return Replaced(t, "QX1ABC/P;1;", "QX1ABC/P;X;"); }, kFirstQso, "mode",
       Severity::Refused},
      {"points the rule does not give", [&](auto t) { return Replaced(t, "JO73AA;72;", "JO73AA;73;"); }, kFirstQso,
       "points", Severity::Points},
      {"a claimed total that is not the sum", [](auto t) { return Replaced(t, "CQSOP=3454", "CQSOP=3455"); }, 0,
       "CQSOP", Severity::Points},
      {"a duplicate that claims points",
       [&](auto t) {
         // The count is raised to 14 along with the added line, so that the records line does not
         // miscount as well. The added QSO drops the /P and has another time and number, yet it
         // counts as a duplicate of the first. It stands right behind that one, hence kFirstQso +
         // 1.
         return Replaced(Replaced(t, "[QSORecords;13]", "[QSORecords;14]"), first,
                         first + "\r\n260606;1403;QX1ABC;1;59;002;59;011;ABC;JO73AA;72;;;;");
       },
       kFirstQso + 1, "duplicate", Severity::Points},
      {"QSOs outside the contest's days", [](auto t) { return Replaced(t, "TDate=20260606;20260607", "TDate=20260605;20260605"); },
       kFirstQso, "date", Severity::Points},
      {"one day for TDate", [](auto t) { return Replaced(t, "TDate=20260606;20260607", "TDate=20260606"); }, 3, "TDate",
       Severity::Note},
      {"no [END;", [](auto t) { return t.substr(0, t.find("[END;")); }, 53, "line", Severity::Note},
      {"text beyond ASCII", [](auto t) { return Replaced(t, "RCity=Hilltown", "RCity=\xA3\xF3" "d\xBF"); }, 17, "line",
       Severity::Note},
      {"a call far from its locator (the Canaries in JO73)",
       [&](auto t) { return Replaced(t, "QX1ABC/P;1;", "EA8ABC/P;1;"); }, kFirstQso, "locator", Severity::Note},
      {"no [Remarks]",
       [](auto t) {
         // Heading and text go together; with the heading alone taken out, the remark would be
         // left standing among the header's lines.
         return Replaced(t, "[Remarks]\r\nA made-up log for trying VELMORA: every call sign in it is fictional.\r\n",
                         "");
       },
       38, "line", Severity::Note},
      {"a line beyond 75 characters",
       [&](auto t) { return Replaced(t, "010;ABC;JO73AA", "010;" + std::string(30, 'X') + ";JO73AA"); }, kFirstQso,
       "line", Severity::Note},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const CheckedLog log = Checked(dir, row.plant(example));
    EXPECT_TRUE(Found(log, row.line, row.key, row.level)) << Listed(log);
    // Finding the fault is not enough: a refusal or lost points must also fail the log. For a Note
    // row this holds whatever Passes says, so such a row tests the finding alone.
    EXPECT_FALSE(log.Passes() && row.level != Severity::Note);
  }
}

// A band written as a frequency within it is read as that band; a frequency
// outside every band, or no number, is none.
TEST(EdiCheck, BandsWrittenAsFrequenciesAreRead) {
  // On the left the band as a log may write it, on the right the name it is read as, empty for
  // none. A bare number counts as MHz, so 2320 is 2,3 GHz, and both comma and point are taken as
  // the decimal sign. 1.2 GHz lies outside the 1,3 GHz band and is not rounded into it; kHz is not
  // taken as a unit.
  const std::pair<const char *, const char *> rows[] = {
      {"1296 MHz", "1,3 GHz"}, {"10368 MHz", "10 GHz"}, {"10.368 GHz", "10 GHz"}, {"2320", "2,3 GHz"},
      {"144,300 MHz", "144 MHz"}, {"50.150MHz", "50 MHz"}, {"76 GHz", "76 GHz"}, {"1.2 GHz", ""},
      {"300 MHz", ""}, {"1.3.4 GHz", ""}, {"1296 kHz", ""}, {"MHz", ""},
  };
  for (const auto &[written, band] : rows)
    EXPECT_EQ(CanonicalEdiBand(written), band) << written;
}

// What robots accept refuses nothing and costs no points.
TEST(EdiCheck, ChangesRobotsAcceptCostNothing) {
  const std::string example = ReadFile(kExample);
  const std::string first = "260606;1402;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;72;N;N;;";
  // Each row alters one thing in the passing example, so a failure points at that change alone.
  const struct {
    const char *name;
    std::function<std::string(const std::string &)> change;
  } rows[] = {
      {"a blank line among the QSOs", [&](auto t) { return Replaced(t, first + "\r\n", first + "\r\n\r\n"); }},
      {"LF line ends", [](std::string t) {
         // Finds each \r\n and erases only its \r, until none is left; the \n stays as the line
         // end.
         for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;)
           t.erase(at, 1);
         return t;
       }},
      {"a lower-case locator", [&](auto t) { return Replaced(t, "ABC;JO73AA;72", "ABC;jo73aa;72"); }},
      {"trailing spaces", [&](auto t) { return Replaced(t, first + "\r\n", first + "   \r\n"); }},
      {"a key in lower case", [](auto t) { return Replaced(t, "PBand=144 MHz", "pband=144 MHz"); }},
      {"the handbook's 145 MHz", [](auto t) { return Replaced(t, "PBand=144 MHz", "PBand=145 MHz"); }},
      {"the band as a frequency", [](auto t) { return Replaced(t, "PBand=144 MHz", "PBand=144.300 MHz"); }},
      {"a blank mode code", [&](auto t) { return Replaced(t, "QX1ABC/P;1;", "QX1ABC/P;;"); }},
      {"no N flags", [&](auto t) { return Replaced(t, first, "260606;1402;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;72;;;;"); }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const CheckedLog log = Checked(dir, row.change(example));
    // Passes allows notes, so a change may still be remarked on as long as nothing is refused and
    // no points are lost.
    EXPECT_TRUE(log.Passes()) << Listed(log);
  }
}

// Claims by another rule are named once, with the choice that fits them.
TEST(EdiCheck, TheRuleTheClaimsFollowIsNamedOnce) {
  TempDir dir;
  const struct {
    const char *example;
    // In the first row the options are left at their defaults, under which an mgm log's points do
    // not fit. The second names the right rule but a multiplier of 1, while the log claims twice
    // the points. The choice is wrong in both, and the check must say which one fits.
    CheckOptions options;
    const char *text;
    CheckAdvice advice;
  } rows[] = {
      {"contest-expected-mgm.edi", {}, "the claimed points are the mgm rule's on 11 of 11 QSOs: is this an mgm contest?",
       CheckAdvice::ScoringMgm},
      {"contest-expected-squares.edi", {ScoringRule::Squares, true, 1, {}, {}},
       "2\u00d7 the squares rule on 11 of 11 QSOs: a band multiplier of 2?", CheckAdvice::BandMultiplier},
  };
  for (const auto &row : rows) {
    const CheckedLog log = Checked(dir, ReadFile(VELMORA_SOURCE_DIR "/examples/" + std::string(row.example)), row.options);
    // Counts the findings of kind pattern; the others, such as those for single lines, are left
    // aside. The count is needed because the loop compares nothing when there is no such finding,
    // and because 11 deviating QSOs must still give a single one.
    std::size_t patterns = 0;
    for (const CheckFinding &finding : log.Findings) {
      if (finding.Kind != "pattern")
        continue;
      ++patterns;
      EXPECT_EQ(finding.Text, row.text);
      EXPECT_EQ(finding.Advice, row.advice);
    }
    EXPECT_EQ(patterns, 1u) << Listed(log);
  }
}

// A squares log whose program writes a bonus and a multiplier into CWWLs
// (and claims the bonus) still passes: robots read the count alone.
TEST(EdiCheck, ASquaresLogsBonusIsANote) {
  TempDir dir;
  std::string text = ReadFile(VELMORA_SOURCE_DIR "/examples/contest-expected-squares.edi");
  // The 9 squares stay as they are; the bonus of 2 for each makes the 18 claimed in CWWLB, so the
  // two lines agree with each other.
  text = Replaced(Replaced(text, "CWWLs=9;0;1", "CWWLs=9;2;3"), "CWWLB=0", "CWWLB=18");
  // Checked with a multiplier of 2, which this example's points follow; with 1 the points
  // themselves would be found wrong and the bonus would not be tested alone.
  const CheckedLog log = Checked(dir, text, {ScoringRule::Squares, true, 2, {}, {}});
  EXPECT_TRUE(log.Passes()) << Listed(log);
  EXPECT_TRUE(Found(log, 0, "CWWLs", Severity::Note)) << Listed(log);
  EXPECT_TRUE(Found(log, 0, "CWWLB", Severity::Note)) << Listed(log);
}

// Every log the way back writes checks with nothing refused and its score standing.
TEST(EdiCheck, TheWayBacksLogsPass) {
  TempDir dir;
  const std::string source = dir.Write("contest.adi", ReadFile(VELMORA_SOURCE_DIR "/examples/contest.adi"));
  for (const auto &[rule, name] : {std::pair{ScoringRule::Km, "km"}, std::pair{ScoringRule::Mgm, "mgm"},
                                   std::pair{ScoringRule::Squares, "squares"}}) {
    // Three rules with two multipliers make six runs over the same ADIF log.
    for (int multiplier : {1, 3}) {
      SCOPED_TRACE(std::string(name) + " times " + std::to_string(multiplier));
      EdiRunOptions options;
      options.SourceFile = source;
      options.HeaderFile = VELMORA_SOURCE_DIR "/examples/contest-template.edi";
      options.Latest = true;
      options.Scoring = rule;
      options.BandMultiplier = multiplier;
      // A folder of its own for every run, km1, km3, mgm1 and so on, so that no run meets
      // another's logs. It is made before the run that writes into it.
      options.Folder = dir / (std::string(name) + std::to_string(multiplier));
      std::filesystem::create_directory(options.Folder);
      const EdiRunResult result = RunEdiConversion(options);
      // Asserted, because without written logs the loop below would have nothing to check and the
      // test would pass on nothing.
      ASSERT_EQ(result.What, EdiRunResult::Outcome::Written) << result.Message;
      for (const EdiLogWritten &written : result.Logs) {
        // The check must be given the rule and multiplier the log was written with. A squares log
        // at twice the points, checked with a multiplier of 1, would be found to deviate on its
        // QSOs.
        const CheckResult checked = CheckEdiFile(written.Path, {rule, true, multiplier, {}, {}});
        ASSERT_EQ(checked.Logs.size(), 1u);
        EXPECT_TRUE(checked.Logs[0].Passes()) << written.Path << "\n" << Listed(checked.Logs[0]);
      }
    }
  }
}

// In the 6 HOURS section the way back writes the QSOs past the six hours
// at 0 points and the check agrees; claiming points for one costs them.
TEST(EdiCheck, TheSixHourSectionScoresAlikeBothWays) {
  using test::edi::Adif;
  using test::edi::Record;
  TempDir dir;
  // 14:00 to 15:00 is 61 minutes; the pause from 15:00 to 18:00 begins the
  // second period, of 299 minutes, to 22:59: the QSO at 23:30 is past it.
  std::vector<std::string> records;
  // The time goes into the call, QX1A1400, QX1A1500 and so on, so the five calls differ and none
  // loses its points as a duplicate.
  for (const char *time : {"1400", "1500", "1800", "2000", "2330"})
    records.push_back(Record({{"CALL", std::string("QX1A") + time}, {"TIME_ON", time}}));
  EdiRunOptions options;
  options.SourceFile = dir.Write("six.adi", Adif(records));
  options.Latest = true;
  // The section is what switches the six-hour limit on here; no option of its own is set for it,
  // and the check further down gets none either, so it has to take the section from the log.
  options.Settings = {{"PSect", "6 HOURS"}};
  options.Folder = dir.path().string();
  const EdiRunResult result = RunEdiConversion(options);
  ASSERT_EQ(result.What, EdiRunResult::Outcome::Written) << result.Message;
  ASSERT_EQ(result.Logs.size(), 1u);
  const std::string written = ReadFile(result.Logs[0].Path);
  const std::vector<std::string> lines = test::edi::QsoLines(written);
  ASSERT_EQ(lines.size(), 5u);
  // The lines stand in the order of time: the fourth, at 20:00, still scores its 72 points, while
  // the fifth, at 23:30, is kept in the log at 0.
  EXPECT_NE(lines[3].find(";JO73AA;72;"), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find(";JO73AA;0;"), std::string::npos) << lines[4];
  const CheckedLog log = CheckEdiFile(result.Logs[0].Path, {ScoringRule::Km, true, 1, {}, {}}).Logs.at(0);
  EXPECT_TRUE(log.Passes()) << Listed(log);
  // Five lines but four QSOs: the one past the six hours is left out of the recomputed count, and
  // its 0 points are no fault.
  EXPECT_EQ(log.Recomputed.Qsos, 4);
  // Gives the late QSO the 72 points its distance would earn. Replaced changes the first match
  // only, which is the right line because the QSOs within the hours do not score 0.
  const CheckedLog claimed = Checked(dir, Replaced(written, ";JO73AA;0;", ";JO73AA;72;"));
  // The line ends before the late QSO's time, plus one, give its line counted from 1, so the test
  // does not depend on the length of the header written. The finding carries the key time, not
  // points, since the points would be right for the distance.
  const std::int64_t last = std::count(written.begin(), written.begin() + written.find(";2330;"), '\n') + 1;
  EXPECT_TRUE(Found(claimed, last, "time", Severity::Points)) << Listed(claimed);
}

// The mend puts right what it can and touches nothing a QSO gave: checked
// again, the copy passes, and every line's first ten fields are as they were.
TEST(EdiCheck, TheMendedCopyPasses) {
  TempDir dir;
  const std::string first = "260606;1402;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;72;N;N;;";
  std::string text = ReadFile(kExample);
  // Four places are spoilt: the identifier, the number of records, the first QSO's points, 70 for
  // 72, with its two N flags gone, and the claimed total. None of them touches the first ten
  // fields of a QSO.
  text = Replaced(text, "[REG1TEST;1]", "[REGITEST;1]");
  text = Replaced(text, "[QSORecords;13]", "[QSORecords;12]");
  text = Replaced(text, first, "260606;1402;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;70;;;;;");
  text = Replaced(text, "CQSOP=3454", "CQSOP=3000");
  const std::string planted = dir.Write("log.edi", text);
  const CheckOptions options{ScoringRule::Km, true, 1, {}, {}};
  // Shows that the planted log does fail under these options; without it, a mend that did nothing
  // could look like a success.
  EXPECT_FALSE(CheckEdiFile(planted, options).Logs[0].Passes());
  // The copy goes beside the log under a name made from it, log.edi becoming log_mended.edi. An
  // empty NotMended says that no fault was left over.
  const MendResult mended = MendEdiFile(planted, MendedPath(planted), options);
  EXPECT_EQ(mended.Path, dir / "log_mended.edi");
  EXPECT_TRUE(mended.NotMended.empty());
  const CheckedLog again = CheckEdiFile(mended.Path, options).Logs[0];
  EXPECT_TRUE(again.Passes()) << Listed(again);
  // All but the DXCC entities, which the country file knows not for these made-up calls: they stay as claimed.
  CheckTotals claimed = again.Claimed;
  // Set equal before the comparison, so that the one total allowed to differ does not hide a
  // difference in the rest.
  claimed.Dxccs = again.Recomputed.Dxccs;
  EXPECT_EQ(claimed, again.Recomputed);
  // The strictest test here: the mended copy equals the example byte for byte, so the points, the
  // N flags, the count and the total are all back and nothing else has moved.
  EXPECT_EQ(ReadFile(mended.Path), ReadFile(kExample)) << "the example, as it was before the faults";
}

// A bracketed preamble is read by the mend as the check reads it: left out, one log.
TEST(EdiCheck, TheMendReadsAPreambleAsTheCheckDoes) {
  TempDir dir;
  // The added line looks like a section heading, but it stands before [REG1TEST;1], so it must
  // neither open a log of its own nor be kept.
  const std::string planted = dir.Write("log.edi", "[Made by a logger]\r\n" + ReadFile(kExample));
  const CheckOptions options{ScoringRule::Km, true, 1, {}, {}};
  const MendResult mended = MendEdiFile(planted, MendedPath(planted), options);
  // Compared as a whole list: the preamble is the only change reported, so the mend altered
  // nothing else in a log that was right already.
  EXPECT_EQ(mended.Changed, std::vector<std::string>{"1 line before [REG1TEST;1] left out"});
  EXPECT_EQ(ReadFile(mended.Path), ReadFile(kExample));
}

TEST(EdiCheck, AFileThatIsNoEdiLogIsSaid) {
  TempDir dir;
  // An ADIF log is told by what it holds, and the advice is then to convert it to EDI.
  EXPECT_EQ(CheckEdiFile(dir.Write("log.adi", "x <EOH>\n<CALL:3>QX1 <EOR>\n"), {}).Advice, CheckAdvice::ToEdi);
  // A file holding nothing but a line end counts as empty.
  EXPECT_EQ(CheckEdiFile(dir.Write("empty.edi", "\r\n"), {}).NotALog, "\"" + dir / "empty.edi" + "\" is empty: no EDI log to check");
  // The folder has the ending of an EDI log on purpose: it must be named as a folder, not reported
  // as a log that cannot be read.
  std::filesystem::create_directory(dir / "logs.edi");
  EXPECT_EQ(CheckEdiFile(dir / "logs.edi", {}).NotALog, "\"" + dir / "logs.edi" + "\" is a folder, not a log");
}

} // namespace
} // namespace velmora
