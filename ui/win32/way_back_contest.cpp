// The way back's window: the log read and summed up, the contest chosen with
// From and To, the hints of what the file will hold, and what it says.

#include "ui/win32/way_back_window.h"

#include "conversion/conversion_error.h"
#include "conversion/platform/output_path.h"
#include "conversion/to_edi/contest_choice.h"
#include "conversion/to_edi/selection_read.h"
#include "ui/win32/controls.h"
#include "ui/win32/text.h"

#include <commctrl.h>

namespace velmora::win32 {
namespace {

std::string FileName(const std::wstring &path) {
  const std::string utf8 = Utf8(path);
  return utf8.substr(FileNameStart(utf8));
}

} // namespace

void TWayBack::Browse() {
  std::wstring file;
  if (ChooseFile(form::kLogGroup, form::kAdifFilter, file))
    OpenLog(file);
}

void TWayBack::OpenLog(const std::wstring &path) {
  restoring_ = true;
  SetWindowTextW(Control("path"), path.c_str());
  restoring_ = false;
  summary_.reset();
  source_ = path;
  written_.clear();
  rowNotes_.clear();
  SendMessageW(Control("logs"), LVM_DELETEALLITEMS, 0, 0);
  SetWindowTextW(Control("notes"), L"");
  SetStatus("");
  std::string problem;
  try {
    const SelectionRead read = ReadSelection(Utf8(path), {});
    AdifLogSummary summary = SummarizeAdifLog(read);
    const NotAdifKind kind = summary.Adif ? NotAdifKind::Other : WhatIsNotAdif(Utf8(path));
    problem = form::LogProblem(FileName(path), summary, kind);
    if (problem.empty())
      summary_ = std::move(summary);
  } catch (const std::exception &error) {
    problem = ApplicationErrorText(error);
  }
  ShowFieldError(Control("logError"), problem);
  EnableWindow(Control("write"), summary_ ? TRUE : FALSE);
  ShowSummary();
}

void TWayBack::ShowSummary() {
  HWND bands = Control("bands"), contest = Control("contest");
  SendMessageW(bands, LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(contest, CB_RESETCONTENT, 0, 0);
  choices_.clear();
  SetWindowTextW(Control("logName"), summary_ ? Drawn(form::SummaryLine(FileName(source_), *summary_)).c_str() : L"");
  for (const char *name : {"bands", "contest", "from", "to"})
    EnableWindow(Control(name), summary_ ? TRUE : FALSE);
  if (!summary_)
    return;
  int row = 0;
  for (const BandSummary &band : summary_->Bands) {
    std::string ids;
    for (const auto &id : band.ContestIds)
      ids += (ids.empty() ? "" : ", ") + id;
    const std::string cells[] = {band.Band, std::to_string(band.Qsos), MinuteText(band.First),
                                 MinuteText(band.Last), ids};
    AddListRow(bands, row, cells, std::size(cells));
    ++row;
  }
  // The choices under their headings; a heading (data -1) is no choice.
  std::string group;
  LRESULT first = -1;
  for (const form::ContestChoice &choice : form::ContestChoices(*summary_)) {
    if (!choice.group.empty() && choice.group != group) {
      group = choice.group;
      const LRESULT at = SendMessageW(contest, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(group).c_str()));
      SendMessageW(contest, CB_SETITEMDATA, at, -1);
    }
    const std::wstring label = L"    " + Wide(choice.label);
    const LRESULT at = SendMessageW(contest, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    SendMessageW(contest, CB_SETITEMDATA, at, static_cast<LPARAM>(choices_.size()));
    if (first < 0 && choice.kind == form::ContestChoice::Kind::Period)
      first = at;
    choices_.push_back(choice);
  }
  SendMessageW(contest, CB_SETCURSEL, first, 0);
  ContestChosen();
}

const form::ContestChoice *TWayBack::Chosen() const {
  HWND contest = Control("contest");
  const LRESULT at = SendMessageW(contest, CB_GETCURSEL, 0, 0);
  const LRESULT index = at < 0 ? -1 : SendMessageW(contest, CB_GETITEMDATA, at, 0);
  return index >= 0 && static_cast<std::size_t>(index) < choices_.size()
             ? &choices_[static_cast<std::size_t>(index)]
             : nullptr;
}

// A period fills From and To; a contest id or the whole log has none.
void TWayBack::ContestChosen() {
  const form::ContestChoice *choice = Chosen();
  if (choice == nullptr || !summary_)
    return;
  const form::ChoiceSpan span = form::SpanOf(*summary_, *choice);
  restoring_ = true;
  SetWindowTextW(Control("from"), Wide(span.from).c_str());
  SetWindowTextW(Control("to"), Wide(span.to).c_str());
  restoring_ = false;
  EnableWindow(Control("from"), span.period ? TRUE : FALSE);
  EnableWindow(Control("to"), span.period ? TRUE : FALSE);
  SetAutomaticDays(span.firstDay, span.lastDay);
  if (CheckPeriod() == nullptr)
    ShowHints();
  Outdate();
}

HWND TWayBack::CheckPeriod() {
  if (!IsWindowEnabled(Control("from"))) {
    ShowFieldError(Control("fromError"), "");
    ShowFieldError(Control("toError"), "");
    return nullptr;
  }
  const auto typed = [this](const char *name) { return form::TypedMoment(Utf8(WindowText(Control(name)))); };
  const form::PeriodProblems problems = form::CheckPeriod(typed("from"), typed("to"));
  ShowFieldError(Control("fromError"), problems.from ? problems.from : "");
  ShowFieldError(Control("toError"), problems.to ? problems.to : "");
  return problems.from ? Control("from") : problems.to ? Control("to") : nullptr;
}

// What the file will hold for the contest chosen, greyed in the empty fields.
void TWayBack::ShowHints() {
  EdiRunOptions options = Options();
  options.Settings.clear();
  options.TemplateKeys.clear();
  std::vector<std::pair<std::string, std::string>> hints;
  try {
    hints = PlannedHints(options);
  } catch (const std::exception &) {
    // the log went away: Write says so
  }
  for (const auto &[key, field] : fields_)
    SendMessageW(field.input, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Wide(form::HintOf(key, hints)).c_str()));
}

void TWayBack::SetStatus(const std::string &text) { SetWindowTextW(Control("status"), Drawn(text).c_str()); }

std::wstring TWayBack::Drawn(const std::string &text) const { return Drawable(font_.get(), Wide(text)); }

void TWayBack::ShowFieldError(HWND error, const std::string &text) {
  SetWindowTextW(error, Drawn(text).c_str());
  ShowWindow(error, text.empty() ? SW_HIDE : SW_SHOWNA);
}

} // namespace velmora::win32
