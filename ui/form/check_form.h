#ifndef VELMORA_UI_FORM_CHECK_FORM_H
#define VELMORA_UI_FORM_CHECK_FORM_H

// The check's window, whatever the toolkit: its words and its controls in
// the order of Tab. The log and the contest it is checked against, the rule
// and multiplier, the summary with the totals side by side, the rule the
// claims follow, the findings to work down, and the mended copy.

#include "conversion/check/edi_check.h"
#include "ui/form/elements.h"
#include "ui/form/way_back_form.h"

#include <string>

namespace velmora::form {

inline constexpr char kCheckTitle[] = "VELMORA: Check an EDI log";
inline constexpr char kCheckLogLabel[] = "&EDI log";
inline constexpr char kCheckBrowse[] = "&Browse\u2026";
inline constexpr char kCheckContestLabel[] = "&Contest";
inline constexpr char kCheckContestHint[] = "Its dates, rule and multipliers check the log; the one the log fits comes first";
inline constexpr char kNoContest[] = "No contest: the rule and multiplier below";
inline constexpr char kCheckSortLabel[] = "&Sort";
inline constexpr const char *kSortChoices[] = {"By line", "By severity"};
inline constexpr const char *kTotalColumns[] = {"", "Claimed", "Recomputed"};
inline constexpr const char *kFindingColumns[] = {"Line", "Field", "Severity", "What is wrong", "Fix"};
inline constexpr char kUnfold[] = "Show &all alike";
inline constexpr char kFold[] = "Fold &alike";
inline constexpr char kShowLine[] = "Show the &line";
inline constexpr char kUseRule[] = "&Use this rule";
inline constexpr char kMend[] = "Write a &mended copy";
inline constexpr char kNoLogYet[] = "Choose an EDI log, or drop one here.";
inline constexpr char kCancelCheck[] = "Cancel";
inline constexpr char kCheckCancelled[] = "The check was cancelled: nothing of it is shown";

/// Where the window keeps the contest chosen last: a value of a group (a
/// registry key) of the settings.
inline constexpr char kCheckGroup[] = "Check";
inline constexpr char kKeptCheckContest[] = "contest";

/// A finding's fix in the windows' words: the control to set, not an option.
std::string AdviceWords(const CheckFinding &finding);

/// The names a window and its tests find the controls by.
namespace check {
inline constexpr char kPath[] = "path";
inline constexpr char kBrowse[] = "browse";
inline constexpr char kLogError[] = "logError";
inline constexpr char kProgress[] = "progress";
inline constexpr char kCancel[] = "cancel";
inline constexpr char kContest[] = "contest";
inline constexpr char kScoring[] = "scoring";
inline constexpr char kMultiplier[] = "multiplier";
inline constexpr char kSummary[] = "summary";
inline constexpr char kTotals[] = "totals";
inline constexpr char kPattern[] = "pattern";
inline constexpr char kUseRule[] = "useRule";
inline constexpr char kSort[] = "sort";
inline constexpr char kUnfold[] = "unfold";
inline constexpr char kFindings[] = "findings";
inline constexpr char kShowLine[] = "showLine";
inline constexpr char kMend[] = "mend";
inline constexpr char kStatus[] = "status";

inline constexpr const char *kScoringTexts[] = {kScoringChoices[0].text, kScoringChoices[1].text,
                                                kScoringChoices[2].text};
inline constexpr int kTotalWidths[] = {16, 24, 24};
inline constexpr int kFindingWidths[] = {6, 15, 12, 50, 24};
static_assert(std::size(kTotalWidths) == std::size(kTotalColumns) &&
              std::size(kFindingWidths) == std::size(kFindingColumns));
} // namespace check

inline constexpr Element kCheckElements[] = {
    {.name = check::kPath, .kind = ElementKind::Path, .caption = kCheckLogLabel},
    {.name = check::kBrowse, .kind = ElementKind::Button, .caption = kCheckBrowse, .beside = true},
    {.name = check::kLogError, .kind = ElementKind::Error, .lines = 2},
    // A long log's check: how far it is, and the way to stop it.
    {.name = check::kProgress, .kind = ElementKind::Progress},
    {.name = check::kCancel, .kind = ElementKind::Button, .caption = kCancelCheck, .beside = true},
    {.name = check::kContest, .kind = ElementKind::Choice, .caption = kCheckContestLabel, .hint = kCheckContestHint},
    {.name = check::kScoring, .kind = ElementKind::Choice, .caption = kScoringLabel, .hint = kScoringHint,
     .items = check::kScoringTexts},
    {.name = check::kMultiplier, .kind = ElementKind::Number, .caption = kMultiplierLabel, .hint = kMultiplierHint,
     .most = kMultiplierMost},
    {.name = check::kSummary, .kind = ElementKind::Note, .lines = 2},
    {.name = check::kTotals, .kind = ElementKind::Table, .items = kTotalColumns, .widths = check::kTotalWidths,
     .lines = 7},
    {.name = check::kPattern, .kind = ElementKind::Note, .lines = 2},
    {.name = check::kUseRule, .kind = ElementKind::Button, .caption = kUseRule, .beside = true},
    {.name = check::kSort, .kind = ElementKind::Choice, .caption = kCheckSortLabel, .items = kSortChoices},
    {.name = check::kUnfold, .kind = ElementKind::Button, .caption = kUnfold, .beside = true},
    {.name = check::kFindings, .kind = ElementKind::Table, .items = kFindingColumns,
     .widths = check::kFindingWidths, .lines = 12},
    {.name = check::kShowLine, .kind = ElementKind::Button, .caption = kShowLine},
    {.name = check::kMend, .kind = ElementKind::Button, .caption = kMend, .beside = true},
    {.name = check::kStatus, .kind = ElementKind::Note, .lines = 3},
};

} // namespace velmora::form

#endif
