// The check's window on Win32: its class and messages, the keyboard, the
// commands, and the flow's view.

#include "ui/win32/check_window.h"

#include "ui/win32/settings.h"

#include "conversion/conversion_error.h"
#include "ui/form/check_form.h"
#include "ui/form/form.h"
#include "ui/form/way_back_flow.h"
#include "ui/win32/controls.h"
#include "ui/win32/system_boxes.h"
#include "ui/win32/text.h"
#include "ui/win32/text_viewer.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

namespace velmora::win32 {

namespace names = form::check;
namespace {

constexpr wchar_t kCheckClass[] = L"TCheck";
constexpr DWORD kCheckStyle = WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL;

// Thousands of rows at once: drawn once, when all are in.
void FillList(HWND list, const std::vector<std::vector<std::string>> &rows) {
  // Drawing must be switched on again below, or the list would stay frozen; the repaint then
  // covers everything that changed meanwhile.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  // Reserves room for the rows in advance; it adds none.
  SendMessageW(list, LVM_SETITEMCOUNT, rows.size(), 0);
  for (std::size_t row = 0; row < rows.size(); ++row)
    AddListRow(list, static_cast<int>(row), rows[row].data(), rows[row].size());
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

} // namespace

// The steps depend on each other: CreateWindowExW sets window_ through WindowProc, Attach and
// Build need that handle, and FitWindow needs the controls. A dpi of 0 or less means the screen's.
TCheck::TCheck(HINSTANCE instance, HWND owner, int dpi)
    : instance_(instance), dpi_(dpi > 0 ? dpi : ScreenDpi()), fileDialog_(ShowOpenDialog) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&controls);
  RegisterWindowClass(instance, WindowProc, kCheckClass);
  RECT beside{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  // With an owner, the window opens at the owner's top left corner; without one, the system
  // chooses the place.
  if (owner != nullptr)
    GetWindowRect(owner, &beside);
  // The 100 by 100 is provisional until FitWindow. The owner only lends its position: it isn't
  // passed on, so closing it doesn't close this window. The last argument is what WindowProc
  // stores as the object, so it must be this one.
  CreateWindowExW(WS_EX_CONTROLPARENT, kCheckClass, Wide(form::kCheckTitle).c_str(), kCheckStyle, beside.left,
                  beside.top, 100, 100, nullptr, nullptr, instance, this);
  form_.Attach(window_);
  built_.Build(window_, instance_, form::kCheckElements, form_);
  FitWindow(nullptr);
  // Build creates buttons visible, so those that depend on a state are hidden here; ShowPattern
  // and ShowProgress bring them back.
  ShowWindow(Control(names::kUseRule), SW_HIDE);
  ShowWindow(Control(names::kCancel), SW_HIDE);
  // Stays off until ShowLog reports a log without a problem.
  EnableWindow(Control(names::kMend), FALSE);
  SetWindowTextW(Control(names::kStatus), Drawn(form::kNoLogYet).c_str());
  DragAcceptFiles(window_, TRUE);
  SetFocus(Control(names::kPath));
}

// Either window may already have been closed by the user, and the members keep the old handles,
// hence the tests. Destroying them here, while the members still exist, lets the last messages
// reach HandleMessage.
TCheck::~TCheck() {
  if (IsWindow(viewer_))
    DestroyWindow(viewer_);
  if (IsWindow(window_))
    DestroyWindow(window_);
}

// The order matters: making the font sets the line height, the line sets the form's scale, SetFont
// uses that scale for columns and tooltips, and Fit comes last. suggested is null at creation and
// the system's rectangle after a change of DPI.
void TCheck::FitWindow(const RECT *suggested) {
  font_.Reset(MakeWindowFont(dpi_, lineHeight_));
  form_.SetLine(lineHeight_);
  built_.SetFont(font_.get(), form_);
  form_.Fit(suggested);
}

LRESULT TCheck::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The messages all built forms share are answered first, so a case for one of them in the switch
  // below would not be reached.
  if (LRESULT result = 0; HandleFormMessage(form_, built_, message, wParam, lParam, result))
    return result;
  switch (message) {
  case WM_COMMAND:
    // Only commands from a control carry its handle; those from a menu or an accelerator have 0
    // here and are ignored.
    if (lParam != 0)
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    return 0;
  case WM_NOTIFY: {
    const auto &notice = *reinterpret_cast<NMHDR *>(lParam);
    if (notice.hwndFrom == Control(names::kFindings) && notice.code == NM_DBLCLK)
      Guarded([this] { ShowLineOfRow(SelectedRow()); });
    return 0;
  }
  case WM_DPICHANGED:
    // Both halves of wParam hold the same DPI, so either would do.
    dpi_ = HIWORD(wParam);
    FitWindow(reinterpret_cast<const RECT *>(lParam));
    return 0;
  case WM_DROPFILES:
    OnDrop(reinterpret_cast<HDROP>(wParam));
    return 0;
  case WM_NCDESTROY:
    // The window's last message. With the pointer cleared, WindowProc can't reach this object
    // through a window that is gone; the object itself lives on, and window_ keeps the old handle.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    return DefWindowProcW(window_, message, wParam, lParam);
  default:
    return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// True when the message was for this window or its viewer and has been dealt with; otherwise the
// caller must dispatch it. The findings list gets the focus when the viewer closes on Escape.
bool TCheck::HandleQueued(MSG &message) {
  return RouteQueued(window_, viewer_, Control(names::kFindings), form_, [this](const MSG &key) { return HandleKey(key); }, message);
}

bool TCheck::HandleKey(const MSG &message) {
  HWND focus = GetFocus();
  // While a drop-down list is open, Enter and Escape belong to it: they choose or close, and must
  // not open a log or close the window.
  const bool listOpen = IsClass(focus, WC_COMBOBOXW) && SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (message.wParam == VK_ESCAPE && !listOpen) {
    // Returns true at once, as the window no longer exists for the dialog manager.
    DestroyWindow(window_);
    return true;
  }
  if (message.wParam != VK_RETURN || listOpen)
    return false;
  if (focus == Control(names::kPath)) {
    OpenLog(WindowText(focus));
    return true;
  }
  if (focus == Control(names::kFindings)) {
    Guarded([this] { ShowLineOfRow(SelectedRow()); });
    return true;
  }
  if (IsClass(focus, L"BUTTON")) {
    // Enter presses the focused button by way of the same BN_CLICKED as the mouse, so OnCommand
    // handles both.
    SendMessageW(focus, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

void TCheck::OnCommand(HWND control, int code) {
  // Cancel just raises a flag, which ShowProgress reads between two steps of the check; the other
  // buttons run their command at once.
  if (code == BN_CLICKED) {
    if (control == Control(names::kBrowse))
      Guarded([this] { Browse(); });
    else if (control == Control(names::kUseRule))
      Guarded([this] { UsePattern(); });
    else if (control == Control(names::kUnfold))
      Guarded([this] { ToggleFold(); });
    else if (control == Control(names::kShowLine))
      Guarded([this] { ShowLineOfRow(SelectedRow()); });
    else if (control == Control(names::kMend))
      Guarded([this] { Mend(); });
    else if (control == Control(names::kCancel))
      cancelled_ = true;
    return;
  }
  // Setting an edit's text from code sends EN_CHANGE as typing does. Without this test, SetScoring
  // writing the multiplier would count as an edit by the user and run OptionsEdited.
  if (setting_)
    return;
  if (code == CBN_SELCHANGE && control == Control(names::kContest)) {
    const LRESULT chosen = SendMessageW(control, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected, which as a std::size_t would be a huge
    // index.
    if (chosen >= 0)
      Guarded([this, chosen] { ChooseContest(static_cast<std::size_t>(chosen)); });
  } else if (code == CBN_SELCHANGE && control == Control(names::kScoring)) {
    Guarded([this] { OptionsEdited(); });
  } else if (code == CBN_SELCHANGE && control == Control(names::kSort)) {
    Guarded([this] { SortEdited(); });
  } else if (code == EN_CHANGE && control == Control(names::kMultiplier)) {
    Guarded([this] { OptionsEdited(); });
  }
}

void TCheck::OnDrop(HDROP drop) {
  // Asks for the first file alone; others dropped with it are ignored. The length leaves out the
  // terminating null: a path of 12 characters needs a buffer of 13, and the resize below drops the
  // null again.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  const bool named = length > 0 && DragQueryFileW(drop, 0, path.data(), length + 1) == length;
  // Releases the drop before the log opens, since opening may take long and the path has been
  // copied by then.
  DragFinish(drop);
  if (named) {
    path.resize(length);
    OpenLog(path);
  }
}

// Commands start inside the window procedure, and an exception must not travel through the
// system's code that called it. Here it ends as a message box, and the window stays in use.
void TCheck::Guarded(const std::function<void()> &command) {
  try {
    command();
  } catch (const std::exception &error) {
    ShowMessageBox(window_, Wide(form::kApplicationTitle), MB_ICONERROR, Wide(ApplicationErrorText(error)));
  }
}

void TCheck::OpenLog(const std::wstring &path) {
  SetWindowTextW(Control(names::kPath), path.c_str());
  // The path can be captured by reference because Guarded runs the command before it returns. The
  // conversion to UTF-8 happens inside, so its failure is reported too.
  Guarded([this, &path] { Open(Utf8(path)); });
}

// A long log: the bar and Cancel in sight, the queue's messages handled
// between the check's steps; Escape or closing the window cancels it.
bool TCheck::ShowProgress(int permille) {
  HWND bar = Control(names::kProgress), cancel = Control(names::kCancel);
  // A hidden bar means a new run: the flag from an earlier cancel is cleared and Cancel gets the
  // focus. HideProgress must therefore end each run, or the next would start with the old flag.
  if (!IsWindowVisible(bar)) {
    cancelled_ = false;
    ShowWindow(bar, SW_SHOWNA);
    ShowWindow(cancel, SW_SHOWNA);
    SetFocus(cancel);
  }
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(permille), 0);
  // Empties the queue without waiting, so the check goes on as soon as no message is left.
  for (MSG message; !cancelled_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
    if (message.message == WM_QUIT) { // for the loop that ends the program, after the check
      // PeekMessageW has removed the quit message, so it is posted again; setting cancelled_ also
      // ends this loop, which would otherwise pick it up once more.
      PostQuitMessage(static_cast<int>(message.wParam));
      cancelled_ = true;
    } else if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      // Caught before HandleQueued, where Escape would close the window instead of just stopping
      // the check.
      cancelled_ = true;
    } else if (!HandleQueued(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // The window may have been closed by one of the messages above, which ends the check just as
  // Cancel does.
  return !cancelled_ && IsOpen();
}

void TCheck::HideProgress() {
  // Read before Cancel is hidden, so that the keyboard isn't left with a hidden button. A focus
  // the user has moved elsewhere stays there.
  const bool focused = GetFocus() == Control(names::kCancel);
  ShowWindow(Control(names::kProgress), SW_HIDE);
  ShowWindow(Control(names::kCancel), SW_HIDE);
  if (focused)
    SetFocus(Control(names::kPath));
}

void TCheck::OpenLogAs(const std::wstring &path, const CheckOptions &written) {
  SetWindowTextW(Control(names::kPath), path.c_str());
  Guarded([this, &path, &written] { OpenAs(Utf8(path), written); });
}

std::string TCheck::KeptContest() const { return Utf8(StoredSetting(form::kKeptCheckContest, form::kCheckGroup)); }

void TCheck::KeepContest(const std::string &id) { StoreSetting(form::kKeptCheckContest, Wide(id), form::kCheckGroup); }

void TCheck::Browse() {
  std::wstring file;
  if (ChooseFile(window_, form::kCheckTitle, form::kEdiFilter, {}, fileDialog_, file))
    OpenLog(file);
}

// Row 0 stands for no selection as well as for the first row, so callers can't tell the two apart.
// The -1 starts the search before the first row, so that one is included.
std::size_t TCheck::SelectedRow() const {
  const LRESULT row =
      SendMessageW(Control(names::kFindings), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  return row < 0 ? 0 : static_cast<std::size_t>(row);
}

std::wstring TCheck::Drawn(const std::string &text) const { return Drawable(font_.get(), Wide(text)); }

std::size_t TCheck::ScoringShown() const {
  const LRESULT shown = SendMessageW(Control(names::kScoring), CB_GETCURSEL, 0, 0);
  return shown < 0 ? 0 : static_cast<std::size_t>(shown);
}

std::string TCheck::MultiplierText() const { return Utf8(WindowText(Control(names::kMultiplier))); }

std::size_t TCheck::SortShown() const {
  const LRESULT shown = SendMessageW(Control(names::kSort), CB_GETCURSEL, 0, 0);
  return shown < 0 ? 0 : static_cast<std::size_t>(shown);
}

void TCheck::ShowLog(const std::string &path, const std::string &problem) {
  setting_ = true;
  SetWindowTextW(Control(names::kPath), Wide(path).c_str());
  setting_ = false;
  HWND error = Control(names::kLogError);
  SetWindowTextW(error, Drawn(problem).c_str());
  ShowWindow(error, problem.empty() ? SW_HIDE : SW_SHOWNA);
  // Mend follows the log's state: any problem text turns it off, and an empty one turns it on and
  // hides the error.
  EnableWindow(Control(names::kMend), problem.empty() ? TRUE : FALSE);
}

void TCheck::ShowContests(const std::vector<std::string> &labels, std::size_t chosen) {
  HWND contest = Control(names::kContest);
  setting_ = true;
  SendMessageW(contest, CB_RESETCONTENT, 0, 0);
  // Added in the order of labels, so the index OnCommand passes to ChooseContest is the label's.
  for (const std::string &label : labels)
    SendMessageW(contest, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(label).c_str()));
  SendMessageW(contest, CB_SETCURSEL, chosen, 0);
  setting_ = false;
}

void TCheck::SetScoring(std::size_t choice, int multiplier) {
  // Keeps the EN_CHANGE sent by the new text from being handled as an edit.
  setting_ = true;
  SendMessageW(Control(names::kScoring), CB_SETCURSEL, choice, 0);
  SetWindowTextW(Control(names::kMultiplier), std::to_wstring(multiplier).c_str());
  setting_ = false;
}

void TCheck::ShowSummary(const std::string &lines, const std::vector<form::TotalRow> &totals) {
  SetWindowTextW(Control(names::kSummary), Drawn(lines).c_str());
  std::vector<std::vector<std::string>> rows;
  // A total that differs is marked in its recomputed cell, so 1200 would read "1200 (differs)".
  for (const form::TotalRow &total : totals)
    rows.push_back({total.what, total.claimed, total.recomputed + (total.differs ? " (differs)" : "")});
  FillList(Control(names::kTotals), rows);
}

void TCheck::ShowPattern(const std::string &text, const std::string &fix) {
  // With both texts given, the fix follows in brackets and the button is offered; with no fix, the
  // text stands alone; with no text, the line is empty whatever the fix. The button needs both.
  SetWindowTextW(Control(names::kPattern), Drawn(text.empty() || fix.empty() ? text : text + " (" + fix + ")").c_str());
  ShowWindow(Control(names::kUseRule), text.empty() || fix.empty() ? SW_HIDE : SW_SHOWNA);
}

void TCheck::ShowFindings(const std::vector<form::FindingRow> &found, bool folded) {
  std::vector<std::vector<std::string>> rows;
  // Rows keep the order of found, so SelectedRow gives an index into the findings as last shown.
  for (const form::FindingRow &row : found)
    rows.push_back({row.line, row.field, row.severity, row.text, row.fix});
  FillList(Control(names::kFindings), rows);
  // The button names what it will do next, not the present state: a folded list offers to unfold.
  SetWindowTextW(Control(names::kUnfold), Wide(folded ? form::kUnfold : form::kFold).c_str());
}

void TCheck::SetStatus(const std::string &text) { SetWindowTextW(Control(names::kStatus), Drawn(text).c_str()); }

void TCheck::OpenAtLine(const std::string &path, std::int64_t line) {
  // One viewer at a time: the previous one goes before its handle is overwritten, or nothing here
  // could close it.
  if (IsWindow(viewer_))
    DestroyWindow(viewer_);
  RECT owner;
  GetWindowRect(window_, &owner);
  // Down and right of this window, so its corner stays in sight. At a scale of 1, a window at
  // (100, 50) gives a viewer from (124, 74) to (684, 554).
  const int step = form_.Scaled(24);
  const RECT place{owner.left + step, owner.top + step, owner.left + step + form_.Scaled(560),
                   owner.top + step + form_.Scaled(480)};
  viewer_ = OpenTextViewer(instance_, window_, path, place, static_cast<int>(line));
}

} // namespace velmora::win32
