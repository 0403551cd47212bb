#ifndef VELMORA_UI_FORM_CHECK_REPORT_H
#define VELMORA_UI_FORM_CHECK_REPORT_H

// What a check found, as every front end reports it: the severities' words,
// the summary of a log, its totals claimed and recomputed, and its findings
// in the order the check gives them, alike ones folded after the tenth.

#include "conversion/check/edi_check.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::form {

/// "refused", "costs points", "note".
const char *SeverityWord(Severity level);
/// "km", "mgm", "squares".
const char *RuleWord(ScoringRule rule);

/// "nothing refused, the score stands (5 notes)", "1 refused, 2 costing points".
std::string CheckVerdict(const CheckedLog &log);
/// What a row of a log just written says of its check: "checked: " and the
/// verdict, or why the file could not be checked.
std::string CheckedNote(const CheckResult &result);

/// "QY2XYZ on 144 MHz, 13 QSO lines, by the km rule: nothing refused, the
/// score stands (5 notes)".
std::string CheckSummary(const CheckedLog &log);

/// A total as the log claims it and as the rule gives it; "-" for none.
struct TotalRow {
  const char *what; ///< "QSOs", "points", "large squares"...
  std::string claimed, recomputed;
  bool differs = false;
};
/// QSOs, points, large squares, exchanges, DXCC entities, total, best DX.
std::vector<TotalRow> TotalRows(const CheckedLog &log);

/// A finding a report lists, or the fold of those alike past the tenth.
struct ReportedFinding {
  const CheckFinding *finding = nullptr; ///< nullptr for a fold
  std::string kind;                      ///< a fold's findings' kind
  std::size_t folded = 0;                ///< how many a fold holds
};
constexpr std::size_t kFoldAfter = 10;
/// The findings in their order, each kind's past the tenth folded into one
/// entry a kind after them all; after 0 folds nothing.
std::vector<ReportedFinding> Folded(const std::vector<CheckFinding> &findings, std::size_t after = kFoldAfter);
/// "and 412 more lines alike".
std::string FoldWords(const ReportedFinding &fold);

} // namespace velmora::form

#endif
