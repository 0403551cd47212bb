#ifndef VELMORA_UI_FORM_CHECK_PRESENTER_H
#define VELMORA_UI_FORM_CHECK_PRESENTER_H

// The check's window as one flow, whatever the toolkit: the log checked as
// it is chosen and again as the contest, the rule or the multiplier change;
// the summary and the totals side by side; the rule the claims follow, with
// the choice that fits; the findings sorted and folded as asked; a line
// shown; the mended copy written and checked. A window supplies its controls
// through the view functions and calls the event functions as the user acts.

#include "conversion/check/edi_check.h"
#include "conversion/contests/contests.h"
#include "ui/form/check_report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velmora::form {

/// A row of the findings' table, in its columns' words.
struct FindingRow {
  std::string line, field, severity, text, fix;
  std::int64_t lineNumber = 0; ///< in the file; 0 for the log as a whole or a fold
  Severity level = Severity::Note;
  bool fold = false;
};

/// A contest the log can be checked against, as the choice lists it;
/// contest nullptr for none (the rule and multiplier as set).
struct CheckContestChoice {
  std::string label;
  const Contest *contest = nullptr;
};

class CheckPresenter {
public:
  virtual ~CheckPresenter() = default;

  /// Checks the EDI log at path (as UTF-8) and shows what was found.
  void Open(const std::string &path);
  /// The same, by the rule, band multiplier and contest a log was written
  /// with (CheckOptionsOfRun): the contest chosen, its rule and multiplier
  /// those given.
  void OpenAs(const std::string &path, const CheckOptions &written);
  /// The user chose contest choice index (into Contests()): checked again.
  void ChooseContest(std::size_t index);
  /// The rule or the multiplier was changed: checked again.
  void OptionsEdited();
  /// The sort was changed, or the folding toggled.
  void SortEdited();
  void ToggleFold();
  /// "Show the line" for the findings' row.
  void ShowLineOfRow(std::size_t row);
  /// The choice the rule the claims follow advises.
  void UsePattern();
  /// Writes NAME_mended.edi beside the log, then checks the copy.
  void Mend();

  bool HasLog() const { return !path_.empty() && result_.NotALog.empty() && !result_.Logs.empty(); }
  const CheckResult &Result() const { return result_; }
  const std::vector<CheckContestChoice> &Contests() const { return contests_; }
  const std::vector<FindingRow> &Rows() const { return rows_; }
  CheckOptions Options() const;

protected:
  // What the window's controls hold.
  virtual std::size_t ScoringShown() const = 0; ///< into kScoringChoices
  virtual std::string MultiplierText() const = 0;
  virtual std::size_t SortShown() const = 0; ///< into kSortChoices

  // What the window shows.
  /// The log's path and its problem (empty: none); the rest shows with a log.
  virtual void ShowLog(const std::string &path, const std::string &problem) = 0;
  virtual void ShowContests(const std::vector<std::string> &labels, std::size_t chosen) = 0;
  virtual void SetScoring(std::size_t choice, int multiplier) = 0;
  /// Each log's summary line, and the first log's totals side by side.
  virtual void ShowSummary(const std::string &lines, const std::vector<TotalRow> &totals) = 0;
  /// The rule the claims follow and its fix; empty hides it and its button.
  virtual void ShowPattern(const std::string &text, const std::string &fix) = 0;
  /// The findings' rows; folded tells the fold button's caption.
  virtual void ShowFindings(const std::vector<FindingRow> &rows, bool folded) = 0;
  virtual void SetStatus(const std::string &text) = 0;
  /// Opens the log at a line, as the system shows a text file.
  virtual void OpenAtLine(const std::string &path, std::int64_t line) = 0;

  /// A long log's check: the progress shown (permille) or hidden, with
  /// Cancel; meanwhile the window handles its events. False when the user
  /// cancelled.
  virtual bool ShowProgress(int permille) { return permille >= 0; }
  virtual void HideProgress() {}

  // What the window keeps for its next log: the contest chosen (its id; empty for none).
  virtual std::string KeptContest() const { return {}; }
  virtual void KeepContest(const std::string &) {}

private:
  void Run();
  void ShowResult();
  void ShowRows();
  const CheckFinding *Pattern() const;
  std::string Name() const;
  const Contest *ListContests();
  std::vector<std::string> ContestLabels() const;
  std::vector<FindingRow> RowsOf(const std::vector<CheckFinding> &findings) const;
  static constexpr std::size_t kListedAsChecked = 20000;

  std::string path_;
  CheckResult result_;
  std::vector<CheckContestChoice> contests_;
  const Contest *contest_ = nullptr;
  bool typedOver_ = false; // the rule or multiplier set over the contest's
  bool folded_ = true;
  bool checking_ = false; // a long check handles the window's events: no other starts
  std::vector<FindingRow> rows_;
};

} // namespace velmora::form

#endif
