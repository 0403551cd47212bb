#ifndef VELMORA_UI_FORM_WAY_BACK_PRESENTER_H
#define VELMORA_UI_FORM_WAY_BACK_PRESENTER_H

// The way back's window as one flow, whatever the toolkit: the log read and
// summed up, the contest chosen and its period, the header as typed or
// filled from an EDI log (with the days the user did not touch following
// the contest), what the file will hold greyed in the empty fields, the
// rows of a run and when they no longer stand, Write, Fill and Forget, a
// refusal at the place it concerns, and what is kept for the next start.
// A window supplies its controls through the view functions and calls the
// event functions as the user acts.

#include "conversion/to_edi/edi_options.h"
#include "conversion/to_edi/log_summary.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::form {

/// A place the flow puts the focus, besides a header field.
enum class WayBackPlace { Path, Contest, From, To, Multiplier, Folder };

class WayBackPresenter {
public:
  virtual ~WayBackPresenter() = default;

  /// The kept header into the form: call once the controls are made.
  void Restore();
  /// Reads the ADIF log at path (as UTF-8) and shows what it holds, or why not.
  void OpenLog(const std::string &path);
  /// The user chose contest choice index (into Choices()).
  void ChooseContest(std::size_t index);
  /// From or To was typed.
  void PeriodEdited();
  /// A header field was typed (key of the description).
  void FieldEdited(const std::string &key);
  /// The remarks, the scoring or the band multiplier changed.
  void OptionsEdited();
  /// Checks the form, then writes the EDI logs, or says why not.
  void Write();
  /// The header and remarks of the EDI log at path fill the form.
  void FillFrom(const std::string &path);
  /// Clears the form and what is kept of it (the window asks first).
  void Forget();

  bool HasLog() const { return summary_.has_value(); }
  const std::string &Source() const { return source_; }
  const std::vector<ContestChoice> &Choices() const { return choices_; }
  /// The run's options as the form holds them now.
  EdiRunOptions Options() const;

protected:
  // What the window's controls hold.
  virtual std::string FieldText(const std::string &key) const = 0;
  virtual std::string FromText() const = 0;
  virtual std::string ToText() const = 0;
  virtual std::vector<std::string> RemarkLines() const = 0;
  virtual std::size_t ScoringShown() const = 0; ///< into kScoringChoices
  virtual std::string MultiplierText() const = 0;
  virtual std::string FolderText() const = 0;

  // What the window shows.
  virtual void SetFieldText(const std::string &key, const std::string &text) = 0;
  /// The error below a field; empty hides it.
  virtual void ShowFieldError(const std::string &key, const std::string &error) = 0;
  /// What the file will hold where the field is left empty, greyed in it.
  virtual void SetFieldHint(const std::string &key, const std::string &hint) = 0;
  /// What a field offers to type (FieldSuggestions), as a contest chosen sets it.
  virtual void SetSuggestions(const std::string &, const std::vector<std::string> &) {}
  /// A field's warning (FieldWarning's words), shown while the field is
  /// empty; empty text hides it.
  virtual void ShowWarning(const std::string &key, const std::string &text) = 0;
  virtual void SetRemarks(const std::vector<std::string> &lines) = 0;
  virtual void SetScoring(std::size_t choice, int multiplier) = 0;
  virtual void SetFolder(const std::string &folder) = 0;
  virtual void ShowMultiplierError(const std::string &error) = 0;
  /// The log's path as read, and its problem (empty: none); the summary
  /// part shows only with a log, and Write is enabled with it.
  virtual void ShowLog(const std::string &path, const std::string &problem) = 0;
  /// The summary of the log read: its line, its bands, the contest choices
  /// under their headings with chosen selected.
  virtual void ShowSummary(const std::string &line, const AdifLogSummary &summary,
                           const std::vector<ContestChoice> &choices, std::size_t chosen) = 0;
  /// From and To as a choice sets them; they take input for a period only.
  virtual void SetPeriod(const std::string &from, const std::string &to, bool editable) = 0;
  /// Their errors; an empty one hides it.
  virtual void ShowPeriodErrors(const std::string &from, const std::string &to) = 0;
  /// The contest list shows choice chosen, or kPeriodTyped where From and
  /// To are typed over its period.
  virtual void ShowChoice(std::size_t chosen, bool typed) = 0;
  virtual void SetStatus(const std::string &text) = 0;
  /// Brings the status (and the rows below it) into sight where the window scrolls.
  virtual void RevealStatus() {}
  /// The run's notes, or the periods found, below the status; empty clears.
  virtual void ShowNotes(const std::string &text) = 0;
  /// A row per log written, each with its notes; no logs clears the rows.
  virtual void ShowLogs(const std::vector<EdiLogWritten> &logs, const LogNotes &notes) = 0;
  virtual void FocusField(const std::string &key) = 0;
  virtual void Focus(WayBackPlace place) = 0;

  // What the window keeps for its next start, by name (kKeptGroup's).
  virtual std::string Kept(const std::string &name) const = 0;
  virtual void Keep(const std::string &name, const std::string &value) = 0;
  virtual void ForgetKept() = 0;

private:
  HeaderState State() const;
  std::string Value(const std::string &key) const;
  const ContestChoice *Chosen() const;
  bool Check(const std::string &key);
  std::optional<WayBackPlace> CheckPeriod();
  bool FocusFirstInvalid(std::optional<WayBackPlace> period);
  void SetAutomaticDays(const std::string &first, const std::string &last);
  void FollowTypedPeriod();
  void SetField(const std::string &key, const std::string &text);
  void ShowHints();
  void ShowRefusal(const EdiRunResult &result);
  void Store();
  void Outdate();
  std::string Name() const; // the log's file name

  std::string source_;
  std::optional<AdifLogSummary> summary_;
  std::vector<ContestChoice> choices_;
  std::optional<std::size_t> chosen_;
  bool periodEditable_ = false;
  std::map<std::string, std::string> filled_; // the own call and locator an EDI log filled in
  std::string automaticFirst_, automaticLast_;
  bool rows_ = false;      // rows of a run are shown
  bool restoring_ = false; // the flow sets controls: their changes are its own
};

} // namespace velmora::form

#endif
