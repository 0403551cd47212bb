/*
 * Turns a CheckedLog or a CheckResult into the words and rows a report shows. CheckVerdict counts
 * findings by severity, and both CheckSummary and CheckedNote embed its text, so the two agree on
 * a log. TotalRows sets claimed totals against recomputed ones, while Folded shortens a list of
 * findings and FoldWords words the entries it folded.
 */
#include "ui/form/check_report.h"

#include <map>

namespace velmora::form {
namespace {

// The singular is for exactly 1, so zero reads "0 notes".
std::string Counted(std::int64_t n, const char *one, const char *many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Total(const std::optional<std::int64_t> &value) { return value ? std::to_string(*value) : "-"; }

} // namespace

const char *SeverityWord(Severity level) {
  return level == Severity::Refused ? "refused" : level == Severity::Points ? "costs points" : "note";
}

const char *RuleWord(ScoringRule rule) { return ScoringRuleName(rule); }

std::string CheckVerdict(const CheckedLog &log) {
  const std::int64_t refused = log.Count(Severity::Refused), points = log.Count(Severity::Points),
                     notes = log.Count(Severity::Note);
  // Notes alone leave the score standing. Once either other count is above zero both are written,
  // as in "1 refused, 0 costing points"; the outer parentheses let the notes follow either branch.
  return (refused + points == 0
              ? std::string("nothing refused, the score stands")
              : Counted(refused, "refused", "refused") + ", " + Counted(points, "costing points", "costing points")) +
         (notes > 0 ? " (" + Counted(notes, "note", "notes") + ")" : "");
}

std::string CheckSummary(const CheckedLog &log) {
  return (log.Call.empty() ? "(no call)" : log.Call) + " on " + (log.Band.empty() ? "(no band)" : log.Band) + ", " +
         Counted(log.QsoLines, "QSO line", "QSO lines") + ", by the " + RuleWord(log.Rule) + " rule: " +
         CheckVerdict(log);
}

std::string CheckedNote(const CheckResult &result) {
  if (!result.NotALog.empty())
    return std::string("not checked: ").append(result.NotALog);
  std::string note = "checked: ";
  for (std::size_t i = 0; i < result.Logs.size(); ++i)
    note.append(i > 0 ? "; " : "").append(CheckVerdict(result.Logs[i]));
  return note;
}

std::vector<TotalRow> TotalRows(const CheckedLog &log) {
  const struct {
    const char *what;
    std::optional<std::int64_t> CheckTotals::*total;
  } totals[] = {{"QSOs", &CheckTotals::Qsos},          {"points", &CheckTotals::Points},
                {"large squares", &CheckTotals::Squares}, {"exchanges", &CheckTotals::Exchanges},
                {"DXCC entities", &CheckTotals::Dxccs}, {"total", &CheckTotals::Total}};
  std::vector<TotalRow> rows;
  for (const auto &[what, total] : totals) {
    // The optionals are compared, not their texts: a total missing on one side differs from 0 on
    // the other, and two missing ones agree.
    const auto &claimed = log.Claimed.*total, &recomputed = log.Recomputed.*total;
    rows.push_back({what, Total(claimed), Total(recomputed), claimed != recomputed});
  }
  // Unlike the totals above, which keep their row even as "-" and "-", best DX gets none when both
  // sides are empty.
  if (!log.OdxClaimed.empty() || !log.OdxRecomputed.empty())
    rows.push_back({"best DX", log.OdxClaimed.empty() ? "-" : log.OdxClaimed,
                    log.OdxRecomputed.empty() ? "-" : log.OdxRecomputed, log.OdxClaimed != log.OdxRecomputed});
  return rows;
}

std::vector<ReportedFinding> Folded(const std::vector<CheckFinding> &findings, std::size_t after) {
  std::vector<ReportedFinding> reported;
  std::map<std::string, std::size_t> shown, folded;
  for (const CheckFinding &finding : findings) {
    // The count is compared before it grows: with after at 10, a kind's first ten findings see 0
    // to 9 and pass, and the eleventh sees 10 and is folded.
    if (after > 0 && shown[finding.Kind]++ >= after) {
      ++folded[finding.Kind];
      continue;
    }
    // Points into the caller's vector, which must outlive the result and stay unchanged meanwhile.
    reported.push_back({&finding, {}, 0});
  }
  // The map puts the folds in the order of their kinds' names, not of first appearance.
  for (const auto &[kind, count] : folded)
    reported.push_back({nullptr, kind, count});
  return reported;
}

std::string FoldWords(const ReportedFinding &fold) {
  return "and " + Counted(static_cast<std::int64_t>(fold.folded), "more line", "more lines") + " alike";
}

} // namespace velmora::form
