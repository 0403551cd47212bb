// The way back's window, its second half: the run's options from the form,
// Write and what it shows (a row per EDI log, a refusal in place), the
// header filled from an EDI log or forgotten, and a written log shown.

#include "ui/win32/way_back_window.h"

#include "ui/form/way_back_elements.h"

#include "conversion/conversion_error.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/platform/output_path.h"
#include "ui/win32/controls.h"
#include "ui/win32/settings.h"
#include "ui/win32/system_boxes.h"
#include "ui/win32/text.h"
#include "ui/win32/text_viewer.h"

#include <commctrl.h>


namespace velmora::win32 {

namespace names = form::way_back;
namespace {

std::string FileName(const std::string &path) { return path.substr(FileNameStart(path)); }

} // namespace

std::string LogFolder(const std::string &path) {
  const std::size_t name = FileNameStart(path);
  std::string folder = name == 0 ? std::string(".") : path.substr(0, name);
  if (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && folder[folder.size() - 2] != ':')
    folder.pop_back();
  return folder;
}

void TWayBack::ShowNotes(const std::string &text) {
  SetWindowTextW(Control(names::kNotes), Drawable(font_.get(), ShownText(text)).c_str());
}

void TWayBack::ShowLogs(const std::vector<EdiLogWritten> &logs, const form::LogNotes &notes) {
  HWND list = Control(names::kLogs);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  written_.clear();
  rowNotes_.clear();
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const EdiLogWritten &log = logs[i];
    const std::string cells[] = {FileName(log.Path),         log.Band,
                                 std::to_string(log.Qsos),   std::to_string(log.Points),
                                 std::to_string(log.Squares.size()), form::BestDxCall(log),
                                 form::FoldedNotes(notes.own[i])};
    AddListRow(list, static_cast<int>(i), cells, std::size(cells));
    written_.push_back(log.Path);
    std::string all;
    for (const std::string &note : notes.own[i])
      all += (all.empty() ? "" : "\n") + note;
    rowNotes_.push_back(Wide(all));
  }
  if (written_.empty())
    return;
  // The file's whole name, as wide as it and its heading need.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
  LVITEMW selected{};
  selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  ScrollIntoView(list); // what was written, in sight
}

void TWayBack::FocusField(const std::string &key) { Reveal(Control(form::FieldName(key))); }

void TWayBack::Focus(form::WayBackPlace place) {
  using Place = form::WayBackPlace;
  Reveal(Control(place == Place::Path      ? names::kPath
                 : place == Place::Contest ? names::kContest
                 : place == Place::From    ? names::kFrom
                 : place == Place::To      ? names::kTo
                 : place == Place::Folder  ? names::kFolder
                                           : names::kMultiplier));
}

void TWayBack::Reveal(HWND control) {
  SetFocus(control);
  ScrollIntoView(control);
}

void TWayBack::FillFromEdiLog() {
  std::wstring file;
  if (ChooseFile(form::kFillFromEdiLog, form::kEdiFilter, file))
    FillFrom(Utf8(file));
}

void TWayBack::ForgetDetails() {
  if (askYesNo_(Wide(form::kForgetDetails), Wide(form::kForgetQuestion)))
    Forget();
}

int TWayBack::SelectedLog() const {
  const LRESULT row = SendMessageW(Control(names::kLogs), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (written_.empty())
    return -1;
  return row >= 0 && static_cast<std::size_t>(row) < written_.size() ? static_cast<int>(row) : 0;
}

void TWayBack::OpenLogFolder() {
  const int row = SelectedLog();
  if (row < 0)
    return;
  openFolder_(Wide(LogFolder(written_[static_cast<std::size_t>(row)])));
}

// A log's findings in the check's window, as the run scored it.
void TWayBack::CheckWrittenLog() {
  const int row = SelectedLog();
  if (row < 0)
    return;
  if (!check_ || !check_->IsOpen())
    check_ = std::make_unique<TCheck>(instance_, window_, dpi_);
  const std::string &path = written_[static_cast<std::size_t>(row)];
  check_->OpenLogAs(Wide(path), form::CheckOptionsOfRun(Options(), path));
  ShowWindow(check_->Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(check_->Handle());
}

// A log's text in a window of its own; Escape closes it.
void TWayBack::ShowLogText() {
  const int row = SelectedLog();
  if (row < 0)
    return;
  if (IsWindow(viewer_))
    DestroyWindow(viewer_);
  RECT owner;
  GetWindowRect(window_, &owner);
  const RECT place{owner.left + Scaled(24), owner.top + Scaled(24), owner.left + Scaled(24 + 560),
                   owner.top + Scaled(24 + 480)};
  viewer_ = OpenTextViewer(instance_, window_, written_[static_cast<std::size_t>(row)], place);
}

bool TWayBack::ChooseFile(const char *title, const form::FileFilter &filter, std::wstring &file) {
  // In the log's folder, where its contest's files are.
  const std::wstring folder = Source().empty() ? std::wstring() : Wide(LogFolder(Source()));
  return win32::ChooseFile(window_, title, filter, folder, fileDialog_, file);
}

} // namespace velmora::win32
