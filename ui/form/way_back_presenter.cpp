#include "ui/form/way_back_presenter.h"

#include "ui/form/contest_presets.h"

#include "conversion/conversion_error.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/platform/output_path.h"
#include "conversion/to_edi/contest_choice.h"
#include "conversion/to_edi/edi_run.h"
#include "conversion/to_edi/selection_read.h"
#include "conversion/text/byte_text.h"

#include <algorithm>

namespace velmora::form {
namespace {

std::string FileName(const std::string &path) { return path.substr(FileNameStart(path)); }

// Lines as kept: one a line, a CR before the LF dropped.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    text += (i == 0 ? "" : "\n") + lines[i];
  return text;
}

} // namespace

EdiRunOptions WayBackPresenter::Options() const {
  WayBackInput input;
  input.source = source_;
  input.choice = Chosen();
  input.from = FromText();
  input.to = ToText();
  input.header = State();
  input.remarks = RemarkLines();
  input.scoring = ScoringShown();
  input.multiplier = TypedMultiplier(MultiplierText()).value_or(1);
  input.folder = FolderText();
  return WayBackOptions(input);
}

void WayBackPresenter::Restore() {
  restoring_ = true;
  for (const std::string &key : HeaderKeys()) {
    if (IsKept(key))
      SetFieldText(key, Kept(key));
  }
  for (const char *key : kOwnKeys) {
    if (const std::string filled = Kept(KeptFilled(key)); !filled.empty()) {
      filled_[key] = filled;
      if (Kept(key) == filled)
        SetFieldText(key, ""); // an EDI log's value, not the user's: a hint
    }
  }
  SetRemarks(Lines(Kept(kKeptRemarks)));
  SetScoring(ScoringIndex(Kept(kKeptScoring)), TypedMultiplier(Kept(kKeptMultiplier)).value_or(1));
  SetFolder(Kept(kKeptFolder));
  restoring_ = false;
  for (const std::string &key : HeaderKeys())
    Check(key);
  ShowMultiplierError("");
}

void WayBackPresenter::OpenLog(const std::string &path) {
  source_ = path;
  summary_.reset();
  choices_.clear();
  chosen_.reset();
  rows_ = false;
  ShowLogs({}, {});
  ShowNotes("");
  SetStatus("");
  std::string problem;
  try {
    AdifLogSummary summary = SummarizeAdifLog(ReadSelection(path, {}));
    const NotAdifKind kind = summary.Adif ? NotAdifKind::Other : WhatIsNotAdif(path);
    problem = LogProblem(Name(), summary, kind);
    if (problem.empty())
      summary_ = std::move(summary);
  } catch (const std::exception &error) {
    problem = ApplicationErrorText(error);
  }
  restoring_ = true;
  ShowLog(path, problem);
  restoring_ = false;
  if (!summary_)
    return;
  choices_ = ContestChoices(*summary_);
  const std::size_t first = OpeningChoice(choices_, Kept(kKeptContest));
  restoring_ = true;
  ShowSummary(SummaryLine(Name(), *summary_), *summary_, choices_, first);
  restoring_ = false;
  ChooseContest(first);
}

void WayBackPresenter::FieldEdited(const std::string &key) {
  if (restoring_)
    return;
  Check(key);
  if (key == kFirstDay)
    Check(kLastDay);
  Store();
  // The own station decides the plan: the hints follow it.
  if (summary_ && std::find(std::begin(kOwnKeys), std::end(kOwnKeys), key) != std::end(kOwnKeys))
    ShowHints();
  Outdate();
}

void WayBackPresenter::OptionsEdited() {
  if (restoring_)
    return;
  ShowMultiplierError(TypedMultiplier(MultiplierText()) ? "" : kMultiplierRule);
  Store();
  Outdate();
}

void WayBackPresenter::Write() {
  if (!summary_)
    return;
  if (FocusFirstInvalid(CheckPeriod())) {
    SetStatus(kMendTheField);
    return;
  }
  rows_ = false;
  ShowLogs({}, {});
  ShowNotes("");
  EdiRunResult result;
  const EdiRunOptions options = Options();
  try {
    result = RunEdiConversion(options);
  } catch (const std::exception &error) {
    // A folder that takes no file (read-only, full): another is one choice away.
    const std::string said = ApplicationErrorText(error);
    if (said.starts_with("Cannot write")) {
      SetStatus(said + " " + kChooseAnotherFolder);
      Focus(WayBackPlace::Folder);
    } else {
      SetStatus(said);
    }
    RevealStatus();
    return;
  }
  if (result.What != EdiRunResult::Outcome::Written)
    return ShowRefusal(result);
  LogNotes notes = SplitNotes(result);
  AddCheckNotes(result, options, notes);
  for (std::string &said : TypedOverContest(options))
    notes.general.push_back(std::move(said));
  ShowNotes(Joined(notes.general));
  ShowLogs(result.Logs, notes);
  rows_ = !result.Logs.empty();
  SetStatus(WrittenStatus(Name(), result));
  RevealStatus(); // below the long form: brought into sight
}

void WayBackPresenter::FillFrom(const std::string &path) {
  if (!BeginsAsEdiLog(path)) {
    SetStatus(NotAnEdiLog(FileName(path)));
    return;
  }
  const EdiHeader header = ReadEdiHeaderTemplate(path);
  restoring_ = true;
  // The own call and locator are the ADIF log's where it has them: the
  // template's stand as hints, taken where the log has none.
  for (const auto &[key, value] : FilledFrom(header)) {
    const bool own = std::find(std::begin(kOwnKeys), std::end(kOwnKeys), key) != std::end(kOwnKeys);
    SetFieldText(key, own ? std::string() : value);
    if (own)
      filled_[key] = value;
  }
  SetRemarks(header.Remarks);
  restoring_ = false;
  for (const std::string &key : HeaderKeys())
    Check(key);
  Store();
  Outdate();
  if (summary_)
    ShowHints();
  SetStatus(FilledStatus(FileName(path)));
}

void WayBackPresenter::Forget() {
  restoring_ = true;
  for (const std::string &key : HeaderKeys())
    SetFieldText(key, ForgottenText(State(), key));
  filled_.clear();
  SetRemarks({});
  SetScoring(0, 1);
  restoring_ = false;
  for (const std::string &key : HeaderKeys())
    Check(key);
  ShowMultiplierError("");
  ForgetKept();
  if (const std::string folder = FolderText(); !folder.empty())
    Keep(kKeptFolder, folder); // where the logs go is no personal detail
  Outdate();
  SetStatus(kForgotten);
}

HeaderState WayBackPresenter::State() const {
  return {[this](const std::string &key) { return Value(key); }, filled_, automaticFirst_, automaticLast_};
}

std::string WayBackPresenter::Value(const std::string &key) const { return std::string(Trim(FieldText(key))); }

const ContestChoice *WayBackPresenter::Chosen() const { return chosen_ ? &choices_[*chosen_] : nullptr; }

std::string WayBackPresenter::Name() const { return FileName(source_); }

// Checked as typed: the error stays below the field until it is mended.
bool WayBackPresenter::Check(const std::string &key) {
  const auto problem = FieldProblem(State(), key);
  ShowFieldError(key, problem.value_or(""));
  if (const HeaderField *field = FindField(key); field && field->warning) {
    const ContestChoice *chosen = Chosen();
    ShowWarning(key, Value(key).empty() ? FieldWarning(key, chosen ? chosen->preset : "") : "");
  }
  return !problem;
}

// Every field checked and its error shown; the focus on the first that is
// not right, the period before the header. False when all are.
bool WayBackPresenter::FocusFirstInvalid(std::optional<WayBackPlace> period) {
  std::optional<std::string> field;
  for (const std::string &key : HeaderKeys()) {
    if (!Check(key) && !field)
      field = key;
  }
  const bool multiplier = TypedMultiplier(MultiplierText()).has_value();
  ShowMultiplierError(multiplier ? "" : kMultiplierRule);
  if (period)
    Focus(*period);
  else if (field)
    FocusField(*field);
  else if (!multiplier)
    Focus(WayBackPlace::Multiplier);
  return period || field || !multiplier;
}

void WayBackPresenter::SetField(const std::string &key, const std::string &text) {
  const bool was = restoring_;
  restoring_ = true;
  SetFieldText(key, text);
  restoring_ = was;
}

// What the file will hold for the contest chosen and the form as it is,
// greyed in the empty fields.
void WayBackPresenter::ShowHints() {
  EdiRunOptions options = Options();
  options.Settings = PlannedSettings(State());
  std::vector<std::pair<std::string, std::string>> hints;
  try {
    hints = PlannedHints(options);
  } catch (const std::exception &) {
    // the log went away: Write says so
  }
  for (const std::string &key : HeaderKeys())
    SetFieldHint(key, HintOf(key, hints));
}

void WayBackPresenter::ShowRefusal(const EdiRunResult &result) {
  const Refusal refusal = RefusalOf(Name(), result);
  SetStatus(refusal.status);
  if (!refusal.fieldKey.empty()) {
    // The window's words, at the field that wants them.
    ShowFieldError(refusal.fieldKey, refusal.fieldError);
    FocusField(refusal.fieldKey);
  } else if (refusal.atContest) {
    ShowNotes(refusal.details);
    Focus(WayBackPlace::Contest);
  } else {
    RevealStatus();
  }
}

// What is typed is kept for the next contest; the days are this contest's.
void WayBackPresenter::Store() {
  if (restoring_)
    return;
  for (const std::string &key : HeaderKeys()) {
    if (IsKept(key))
      Keep(key, FieldText(key));
  }
  const auto fromTemplate = HeaderTemplateKeys(State());
  for (const char *key : kOwnKeys) {
    const auto found = std::find_if(fromTemplate.begin(), fromTemplate.end(),
                                    [key](const auto &each) { return each.first == key; });
    Keep(KeptFilled(key), found == fromTemplate.end() ? std::string() : found->second);
  }
  Keep(kKeptRemarks, Joined(RemarkLines()));
  Keep(kKeptScoring, kScoringChoices[std::min(ScoringShown(), std::size(kScoringChoices) - 1)].stored);
  Keep(kKeptMultiplier, MultiplierText());
  Keep(kKeptFolder, FolderText());
}

// A change of the header or the contest after a run: its rows are not what
// the form now says.
void WayBackPresenter::Outdate() {
  if (!rows_)
    return;
  rows_ = false;
  ShowLogs({}, {});
  ShowNotes("");
  SetStatus(kOutdated);
}

} // namespace velmora::form
