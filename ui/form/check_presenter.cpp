/*
 * Drives the check of an EDI log behind a window that supplies its controls through virtual
 * functions. The event functions record the user's choice, Options() turns the controls and the
 * chosen contest into options, Run() checks the file with them and ShowResult() hands the outcome
 * to the view. The last result, the contest list and the shown rows stay in members, so sorting
 * and folding redraw without a new check. While checking_ is set the event functions return at
 * once, since the window may handle events from inside the progress callback.
 */
#include "ui/form/check_presenter.h"

#include "conversion/check/check_contest.h"
#include "conversion/conversion_error.h"
#include "conversion/platform/output_path.h"
#include "ui/form/check_form.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

#include <algorithm>
#include <charconv>

namespace velmora::form {
namespace {

// The rule an advice to score by another one names.
ScoringRule RuleAdvised(CheckAdvice advice) {
  // Any advice but km and Mgm comes out as Squares, so callers first make sure that the advice is
  // one of the three scoring ones.
  return advice == CheckAdvice::ScoringKm    ? ScoringRule::Km
         : advice == CheckAdvice::ScoringMgm ? ScoringRule::Mgm
                                             : ScoringRule::Squares;
}

// The row copies its words, so it outlives the finding it was made from. A fold has no finding
// behind it and keeps lineNumber 0, which makes ShowLineOfRow() ignore it.
FindingRow RowOf(const ReportedFinding &reported) {
  FindingRow row;
  if (reported.finding == nullptr) {
    row.text = FoldWords(reported);
    row.fold = true;
    return row;
  }
  const CheckFinding &finding = *reported.finding;
  row.line = finding.Line > 0 ? std::to_string(finding.Line) : std::string();
  row.field = finding.Key;
  row.severity = SeverityWord(finding.Level);
  row.text = finding.Text;
  row.fix = AdviceWords(finding);
  row.lineNumber = finding.Line;
  row.level = finding.Level;
  return row;
}

} // namespace

std::string AdviceWords(const CheckFinding &finding) {
  switch (finding.Advice) {
  case CheckAdvice::ScoringKm:
  case CheckAdvice::ScoringMgm:
  case CheckAdvice::ScoringSquares:
    return std::string(kScoringLabel) + ": " + RuleWord(RuleAdvised(finding.Advice));
  case CheckAdvice::BandMultiplier:
    return std::string(kMultiplierLabel) + " " + std::to_string(finding.AdviceValue);
  case CheckAdvice::Contest: {
    // An identifier that matches no contest is shown as it stands.
    const Contest *contest = FindContest(finding.AdviceId);
    std::string words = "Contest: ";
    words += contest ? contest->name : finding.AdviceId.c_str();
    return words;
  }
  case CheckAdvice::ToEdi:
    return "ADIF \u2192 EDI writes its EDI logs";
  case CheckAdvice::None:
    break;
  }
  return {};
}

CheckOptions CheckPresenter::Options() const {
  CheckOptions options;
  // A choice past the end is held to the last one, so the index stays inside the array.
  options.Rule = kScoringChoices[std::min(ScoringShown(), std::size(kScoringChoices) - 1)].rule;
  options.RuleGiven = true; // the window always shows the rule it checks by
  const std::string text = MultiplierText();
  int multiplier = 1;
  // The whole text must be a number from 1 to kMultiplierMost; otherwise the multiplier is 1. So
  // "2" gives 2, while "2x", "0" and an empty text all give 1.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), multiplier);
  options.BandMultiplier = error == std::errc() && end == text.data() + text.size() && multiplier >= 1 &&
                                   multiplier <= kMultiplierMost
                               ? multiplier
                               : 1;
  // Comes after the controls are read, because the contest works on the options they filled in.
  if (contest_ != nullptr)
    ApplyContestToCheck(*contest_, std::nullopt, path_, typedOver_, false, typedOver_, options);
  return options;
}

std::string CheckPresenter::Name() const { return path_.substr(FileNameStart(path_)); }

void CheckPresenter::Open(const std::string &path) {
  if (checking_)
    return;
  path_ = path;
  // The first check runs without a contest, so that its findings can advise one; ListContests()
  // reads that advice from result_ and therefore has to follow Run().
  contest_ = nullptr;
  typedOver_ = false;
  Run();
  const Contest *fits = ListContests();
  // The contest chosen last, where this log fits it too, is chosen again.
  const bool again = fits != nullptr && KeptContest() == fits->id;
  // With a fitting contest the list begins with it and "no contest" is at 1; without one "no
  // contest" is at 0. Index 1 thus matches the check just made, and 0 is right when the fitting
  // contest is about to be chosen again.
  ShowContests(ContestLabels(), fits != nullptr && !again ? 1 : 0);
  if (again)
    ChooseContest(0);
}

// Checked once, by what the log was written with; the kept contest has no say.
void CheckPresenter::OpenAs(const std::string &path, const CheckOptions &written) {
  if (checking_)
    return;
  // Set before Run(), which reads the rule and multiplier back from the controls through
  // Options().
  SetScoring(ScoringChoiceOf(written.Rule), written.BandMultiplier);
  path_ = path;
  contest_ = written.ContestPreset.empty() ? nullptr : FindContest(written.ContestPreset);
  typedOver_ = contest_ != nullptr; // the rule and multiplier are the log's already
  Run();
  ListContests();
  // Contests are compared by address, and a null contest_ finds the "no contest" entry.
  const auto chosen = std::find_if(contests_.begin(), contests_.end(),
                                   [this](const CheckContestChoice &choice) { return choice.contest == contest_; });
  ShowContests(ContestLabels(), static_cast<std::size_t>(chosen - contests_.begin()));
}

// The contest the log's days and band fit first, then none, then the rest;
// returns the one it fits, nullptr for none.
const Contest *CheckPresenter::ListContests() {
  contests_.clear();
  const Contest *fits = nullptr;
  for (const CheckedLog &log : result_.Logs) {
    for (const CheckFinding &finding : log.Findings) {
      // The first advice that names a known contest wins; an unknown identifier leaves fits null,
      // so the search goes on.
      if (finding.Advice == CheckAdvice::Contest && fits == nullptr)
        fits = FindContest(finding.AdviceId);
    }
  }
  if (fits != nullptr)
    contests_.push_back({fits->name, fits});
  contests_.push_back({kNoContest, nullptr});
  for (const Contest &contest : velmora::Contests()) {
    if (&contest != fits)
      contests_.push_back({contest.name, &contest});
  }
  return fits;
}

std::vector<std::string> CheckPresenter::ContestLabels() const {
  std::vector<std::string> labels;
  for (const CheckContestChoice &choice : contests_)
    labels.push_back(choice.label);
  return labels;
}

void CheckPresenter::ChooseContest(std::size_t index) {
  if (checking_ || index >= contests_.size())
    return;
  contest_ = contests_[index].contest;
  typedOver_ = false;
  KeepContest(contest_ != nullptr ? contest_->id : "");
  if (contest_ != nullptr) {
    // With contest_ set and typedOver_ cleared, Options() now carries what the contest makes of
    // the rule and multiplier; writing that back keeps the controls in step with the check.
    const CheckOptions options = Options();
    SetScoring(ScoringChoiceOf(options.Rule), options.BandMultiplier);
  }
  Run();
}

void CheckPresenter::OptionsEdited() {
  if (checking_)
    return;
  typedOver_ = contest_ != nullptr;
  Run();
}

void CheckPresenter::Run() {
  // Emptied before the check, so HasLog() is false while it goes on and no old findings pass for
  // the new log's.
  result_ = CheckResult{};
  if (path_.empty() || checking_)
    return;
  CheckOptions options = Options();
  bool shown = false;
  std::size_t listed = 0; // findings shown as the check goes
  options.Progress = [this, &shown, &listed](std::uint64_t done, std::uint64_t size,
                                             const std::vector<CheckFinding> &sofar) {
    shown = true;
    // The table fills as the check goes, while that stays quick to show.
    if (sofar.size() != listed && sofar.size() <= kListedAsChecked) {
      // Redrawn only when the number of findings has changed. Beyond kListedAsChecked the table
      // waits for ShowResult(), which lists them all.
      listed = sofar.size();
      ShowFindings(RowsOf(sofar), folded_);
    }
    // In permille: 300 of 1200 bytes gives 250, and a size of 0 gives 0 instead of dividing by it.
    return ShowProgress(size > 0 ? static_cast<int>(done * 1000 / size) : 0);
  };
  checking_ = true;
  try {
    result_ = CheckEdiFile(path_, options);
  } catch (const ConversionError &error) {
    // A failure or a cancel becomes the log's problem text, so ShowResult() needs just one path
    // for a check without findings.
    result_.NotALog = error.what();
  } catch (const CheckCancelled &) {
    result_.NotALog = kCheckCancelled;
  }
  checking_ = false;
  if (shown)
    HideProgress();
  ShowResult();
}

void CheckPresenter::ShowResult() {
  if (!result_.NotALog.empty()) {
    const std::string advice = result_.Advice == CheckAdvice::ToEdi ? ": ADIF \u2192 EDI writes its EDI logs" : "";
    ShowLog(path_, result_.NotALog + advice + ".");
    // Without this, ShowLineOfRow() could still act on rows of the log before.
    rows_.clear();
    return;
  }
  ShowLog(path_, {});
  std::string lines;
  for (const CheckedLog &log : result_.Logs) {
    if (!lines.empty())
      lines += '\n';
    lines += CheckSummary(log);
  }
  ShowSummary(lines, result_.Logs.empty() ? std::vector<TotalRow>{} : TotalRows(result_.Logs.front()));
  const CheckFinding *pattern = Pattern();
  ShowPattern(pattern ? pattern->Text : std::string(), pattern ? AdviceWords(*pattern) : std::string());
  ShowRows();
  const bool passes = std::all_of(result_.Logs.begin(), result_.Logs.end(),
                                  [](const CheckedLog &log) { return log.Passes(); });
  SetStatus(Name() + (passes ? ": nothing refused, the score stands." : ": not as robots and managers want it."));
}

// Points into result_, so it is valid only until the next Run().
const CheckFinding *CheckPresenter::Pattern() const {
  for (const CheckedLog &log : result_.Logs) {
    for (const CheckFinding &finding : log.Findings) {
      if (finding.Kind == "pattern")
        return &finding;
    }
  }
  return nullptr;
}

std::vector<FindingRow> CheckPresenter::RowsOf(const std::vector<CheckFinding> &findings) const {
  std::vector<FindingRow> rows;
  for (const ReportedFinding &reported : Folded(findings, folded_ ? kFoldAfter : 0))
    rows.push_back(RowOf(reported));
  // By severity: the worst first, each severity by line; folds stay last.
  if (SortShown() == 1)
    std::stable_sort(rows.begin(), rows.end(), [](const FindingRow &a, const FindingRow &b) {
      // A lower level is the worse one. Rows of levels 2, fold, 0 come out as 0, 2, fold; the
      // stable sort keeps equal rows in the order they had.
      return !a.fold && (b.fold || a.level < b.level);
    });
  return rows;
}

void CheckPresenter::ShowRows() {
  rows_.clear();
  for (const CheckedLog &log : result_.Logs) {
    // Each log's rows are sorted by themselves and then appended, so with several logs the
    // severities start over at each. rows_ keeps the shown order, which lets ShowLineOfRow() look
    // a row up by its index.
    const std::vector<FindingRow> rows = RowsOf(log.Findings);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
  }
  ShowFindings(rows_, folded_);
}

void CheckPresenter::SortEdited() {
  if (!checking_ && HasLog())
    ShowRows();
}

void CheckPresenter::ToggleFold() {
  if (checking_)
    return;
  // Flips without a log too, and then holds for the next one opened.
  folded_ = !folded_;
  if (HasLog())
    ShowRows();
}

void CheckPresenter::ShowLineOfRow(std::size_t row) {
  if (!checking_ && row < rows_.size() && rows_[row].lineNumber > 0)
    OpenAtLine(path_, rows_[row].lineNumber);
}

void CheckPresenter::UsePattern() {
  if (checking_)
    return;
  const CheckFinding *pattern = Pattern();
  if (pattern == nullptr)
    return;
  // Supplies the half of the setting that the advice leaves alone: advice for km with a multiplier
  // of 2 sets km and keeps 2.
  const CheckOptions options = Options();
  switch (pattern->Advice) {
  case CheckAdvice::ScoringKm:
  case CheckAdvice::ScoringMgm:
  case CheckAdvice::ScoringSquares:
    SetScoring(ScoringChoiceOf(RuleAdvised(pattern->Advice)), options.BandMultiplier);
    break;
  case CheckAdvice::BandMultiplier:
    SetScoring(ScoringChoiceOf(options.Rule), pattern->AdviceValue);
    break;
  default:
    return;
  }
  // Checks again and replaces result_, so pattern must not be used after this call.
  OptionsEdited();
}

void CheckPresenter::Mend() {
  if (checking_ || !HasLog())
    return;
  const std::string copy = MendedPath(path_);
  try {
    const CheckOptions options = Options();
    const MendResult mended = MendEdiFile(path_, copy, options);
    // The copy is checked by the same options as the mending, into a local result: the window goes
    // on showing the findings of the original log, and only the status tells of the copy.
    const CheckResult again = CheckEdiFile(copy, options);
    const bool passes = std::all_of(again.Logs.begin(), again.Logs.end(),
                                    [](const CheckedLog &log) { return log.Passes(); });
    const std::string name = copy.substr(FileNameStart(copy));
    std::string text = "Wrote ";
    text += name;
    text += mended.Changed.empty() ? ": nothing to change" : "";
    text += passes ? "; checked: nothing refused, the score stands." : "; checked: still not as robots want it.";
    for (const std::string &left : mended.NotMended)
      text.append("\nNot mended: ").append(left);
    SetStatus(text);
  } catch (const ConversionError &error) {
    SetStatus(error.what());
  }
}

} // namespace velmora::form
