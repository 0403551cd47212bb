// The way back's window as the flow's view: the log read and summed up, the
// contest chosen with From and To, and what the window says.

#include "ui/win32/way_back_window.h"

#include "ui/form/way_back_elements.h"

#include "ui/win32/controls.h"
#include "ui/win32/text.h"

#include <commctrl.h>

namespace velmora::win32 {

namespace names = form::way_back;

// Moves the presenter's state into the controls and the user's choice of log and period back out.
// Browse and a typed or dropped path meet in the wide OpenLog, which passes the path on to the
// presenter; the other methods here are mostly its view, overriding its virtual calls. The contest
// list ties them together: the item data of a row is an index into the choices, or the negative
// kHeading or kTypedPeriod. ShowSummary writes these values, ShowChoice searches them, and
// OnCommand reads them when the user picks a row.
void TWayBack::Browse() {
  std::wstring file;
  if (ChooseFile(form::kLogGroup, form::kAdifFilter, file))
    OpenLog(file);
}

// The qualified name reaches the presenter's overload, which this one hides.
void TWayBack::OpenLog(const std::wstring &path) { WayBackPresenter::OpenLog(Utf8(path)); }

void TWayBack::ShowLog(const std::string &path, const std::string &problem) {
  SetWindowTextW(Control(names::kPath), Wide(path).c_str());
  ShowError(Control(names::kLogError), problem);
  EnableWindow(Control(names::kWrite), problem.empty() ? TRUE : FALSE);
  // With written_ empty, SelectedLog returns -1, so the commands for a written log do nothing
  // until ShowLogs fills it again.
  written_.clear();
  rowNotes_.clear();
  if (problem.empty())
    return;
  // No log: an empty summary, its controls greyed.
  SendMessageW(Control(names::kBands), LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(Control(names::kContest), CB_RESETCONTENT, 0, 0);
  SetWindowTextW(Control(names::kLogName), L"");
  for (const char *name : {names::kBands, names::kContest, names::kFrom, names::kTo})
    EnableWindow(Control(name), FALSE);
}

void TWayBack::ShowSummary(const std::string &line, const AdifLogSummary &summary,
                           const std::vector<form::ContestChoice> &choices, std::size_t chosen) {
  HWND bands = Control(names::kBands), contest = Control(names::kContest);
  SendMessageW(bands, LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(contest, CB_RESETCONTENT, 0, 0);
  SetWindowTextW(Control(names::kLogName), Drawn(line).c_str());
  for (const char *name : {names::kBands, names::kContest, names::kFrom, names::kTo})
    EnableWindow(Control(name), TRUE);
  int row = 0;
  for (const BandSummary &band : summary.Bands) {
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
  // Headings shift the rows, so a row number is not a choice's index. On an unsorted list, choices
  // 0 and 1 in group A and 2 in group B give heading A at row 0, choices at 1 and 2, heading B at
  // 3 and choice 2 at row 4.
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // A choice without a group adds no heading and leaves the current group standing, so the next
    // choice of that group does not repeat it.
    if (!choices[i].group.empty() && choices[i].group != group) {
      group = choices[i].group;
      const LRESULT at = SendMessageW(contest, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(group).c_str()));
      SendMessageW(contest, CB_SETITEMDATA, at, kHeading);
    }
    const std::wstring label = L"    " + Wide(choices[i].label);
    const LRESULT at = SendMessageW(contest, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    SendMessageW(contest, CB_SETITEMDATA, at, static_cast<LPARAM>(i));
    if (i == chosen)
      SendMessageW(contest, CB_SETCURSEL, at, 0);
  }
}

std::string TWayBack::FromText() const { return Utf8(WindowText(Control(names::kFrom))); }
std::string TWayBack::ToText() const { return Utf8(WindowText(Control(names::kTo))); }

// A period fills From and To; a contest id or the whole log has none.
void TWayBack::SetPeriod(const std::string &from, const std::string &to, bool editable) {
  // An edit field sends EN_CHANGE for text set by code too, so OnCommand calls PeriodEdited while
  // this runs, the first time with the new From beside the old To.
  SetWindowTextW(Control(names::kFrom), Wide(from).c_str());
  SetWindowTextW(Control(names::kTo), Wide(to).c_str());
  EnableWindow(Control(names::kFrom), editable ? TRUE : FALSE);
  EnableWindow(Control(names::kTo), editable ? TRUE : FALSE);
}

void TWayBack::ShowPeriodErrors(const std::string &from, const std::string &to) {
  ShowError(Control(names::kFromError), from);
  ShowError(Control(names::kToError), to);
}

// A period typed is an entry of its own at the end of the list (no choice).
void TWayBack::ShowChoice(std::size_t chosen, bool typed) {
  HWND contest = Control(names::kContest);
  // Finds the row that carries the given item data, or -1 when there is none.
  const auto find = [contest](LPARAM data) {
    const LRESULT count = SendMessageW(contest, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      if (SendMessageW(contest, CB_GETITEMDATA, i, 0) == data)
        return i;
    }
    return static_cast<LRESULT>(-1);
  };
  const LRESULT at = find(kTypedPeriod);
  if (typed && at < 0) {
    const LRESULT added = SendMessageW(contest, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(form::kPeriodTyped).c_str()));
    // The negative data keeps this entry out of ChooseContest, as OnCommand passes on only indexes
    // from 0 up.
    SendMessageW(contest, CB_SETITEMDATA, added, kTypedPeriod);
  } else if (!typed && at >= 0) {
    SendMessageW(contest, CB_DELETESTRING, at, 0);
  }
  // Searched again, since the entry may just have been added or deleted. A result of -1 clears the
  // selection. CB_SETCURSEL sends no CBN_SELCHANGE, so this does not start a new choice.
  SendMessageW(contest, CB_SETCURSEL, find(typed ? kTypedPeriod : static_cast<LPARAM>(chosen)), 0);
}

void TWayBack::SetStatus(const std::string &text) { SetWindowTextW(Control(names::kStatus), Drawn(text).c_str()); }

void TWayBack::RevealStatus() { ScrollIntoView(Control(names::kStatus)); }

std::wstring TWayBack::Drawn(const std::string &text) const { return Drawable(font_.get(), Wide(text)); }

void TWayBack::ShowError(HWND error, const std::string &text) {
  SetWindowTextW(error, Drawn(text).c_str());
  ShowWindow(error, text.empty() ? SW_HIDE : SW_SHOWNA);
}

} // namespace velmora::win32
