// A check's findings as every front end reports them: folded alike after
// the tenth, the summary's words, the totals side by side.
#include "ui/form/check_report.h"

#include <gtest/gtest.h>

namespace velmora::form {
namespace {

// Fills just the fields these tests need; the rest keep their defaults.
CheckFinding Finding(std::int64_t line, Severity level, const char *kind) {
  CheckFinding finding;
  finding.Line = line;
  finding.Level = level;
  finding.Kind = kind;
  return finding;
}

TEST(CheckReport, AlikeFindingsFoldAfterTheTenth) {
  std::vector<CheckFinding> findings;
  for (int line = 1; line <= 12; ++line)
    findings.push_back(Finding(line, Severity::Points, "points"));
  findings.push_back(Finding(20, Severity::Note, "serial"));
  const std::vector<ReportedFinding> reported = Folded(findings);
  ASSERT_EQ(reported.size(), 12u); // 10 points, the serial, one fold
  EXPECT_EQ(reported[9].finding->Line, 10);
  EXPECT_EQ(reported[10].finding->Line, 20) << "a kind's fold does not hide the findings after it";
  // A fold row stands for several findings and so has a null finding pointer; whoever reads a row
  // must test it before following it.
  EXPECT_EQ(reported[11].finding, nullptr);
  EXPECT_EQ(reported[11].kind, "points");
  EXPECT_EQ(FoldWords(reported[11]), "and 2 more lines alike");
  // A limit of 0 turns folding off, so all 13 findings come back one by one.
  EXPECT_EQ(Folded(findings, 0).size(), findings.size()) << "unfolded on request";
}

TEST(CheckReport, TheSummaryAndTotals) {
  CheckedLog log;
  log.Call = "QY2XYZ";
  log.Band = "144 MHz";
  log.QsoLines = 1;
  log.Claimed.Points = 10;
  log.Recomputed.Points = 12;
  log.Claimed.Qsos = log.Recomputed.Qsos = 1;
  log.Findings = {Finding(0, Severity::Points, "total"), Finding(0, Severity::Note, "entrant")};
  EXPECT_EQ(CheckSummary(log), "QY2XYZ on 144 MHz, 1 QSO line, by the km rule: 0 refused, 1 costing points (1 note)");
  const std::vector<TotalRow> rows = TotalRows(log);
  ASSERT_EQ(rows.size(), 6u) << "no best DX, no row";
  EXPECT_FALSE(rows[0].differs);
  EXPECT_EQ(std::string(rows[1].what) + " " + rows[1].claimed + "/" + rows[1].recomputed, "points 10/12");
  EXPECT_TRUE(rows[1].differs);
  // This total was given no claim above, and it is shown as a dash, not as 0.
  EXPECT_EQ(rows[2].claimed, "-");
  // Both findings go, while the claimed 10 and the recomputed 12 points still differ: the
  // summary's verdict rests on the findings, not on the totals.
  log.Findings.pop_back();
  log.Findings.pop_back();
  EXPECT_EQ(CheckSummary(log), "QY2XYZ on 144 MHz, 1 QSO line, by the km rule: nothing refused, the score stands");
  EXPECT_STREQ(SeverityWord(Severity::Points), "costs points");
}

} // namespace
} // namespace velmora::form
