// The window's class: its messages, its commands and what it shows of a run.

#include "ui/win32/main_window.h"

#include "ui/win32/controls.h"
#include "ui/win32/settings.h"
#include "ui/win32/system_boxes.h"

#include <commctrl.h>

#include <algorithm>

namespace velmora::win32 {

TForm1::TForm1(HINSTANCE instance, int dpi)
    : dpi_(dpi > 0 ? dpi : ScreenDpi()),
      showBox_([this](const std::wstring &caption, UINT icon, const std::wstring &text) {
        ShowMessageBox(window_, caption, icon, text);
      }),
      askYesNo_([this](const std::wstring &caption, const std::wstring &text) {
        return AskMessageBox(window_, caption, text);
      }),
      fileDialog_(ShowOpenDialog) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  RegisterWindowClass(instance, WindowProc);
  // The font first: the window and every control scale by its text line.
  MakeFont();

  RECT frame{0, 0, Scaled(form::kClientWidth), Scaled(form::kClientHeight + form::kWayBackRowHeight)};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  CreateWindowExW(0, kWindowClass, Wide(form::kWindowCaption).c_str(), kWindowStyle,
                  form::kWindowLeft, form::kWindowTop, frame.right - frame.left,
                  frame.bottom - frame.top, nullptr, nullptr, instance, this);
  KeepOnScreen();
  CreateControls(instance);
  DragAcceptFiles(window_, TRUE);
  SetFocus(Control("Edit1"));
}
TForm1::~TForm1() {
  quitWhenDestroyed_ = false; // the program goes on: only a user's close ends it
  if (IsWindow(window_))
    DestroyWindow(window_);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_COMMAND:
    OnCommand(LOWORD(wParam), HIWORD(wParam));
    return 0;
  case WM_CTLCOLORSTATIC: // labels, group boxes and check boxes on the button face
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
    // A system colour brush belongs to Windows, so nobody has to delete it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  case WM_ACTIVATE:
    // Not a dialog: DefWindowProc would give the focus to the window itself
    // whenever it comes back from a box, and no key would reach a control.
    if (LOWORD(wParam) == WA_INACTIVE) {
      // Only a child of the window is remembered. With the focus nowhere or on the window itself,
      // the earlier lastFocus_ stays.
      HWND focus = GetFocus();
      if (focus != nullptr && IsChild(window_, focus))
        lastFocus_ = focus;
    } else if (HIWORD(wParam) == 0) { // not minimised
      SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : Control("Edit1"));
    }
    return 0;
  case WM_DPICHANGED: // moved to a screen of another scale
    OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
    return 0;
  case WM_DROPFILES:
    // A drop during a run is not read, but its handle still has to be released.
    if (Running())
      DragFinish(reinterpret_cast<HDROP>(wParam));
    else
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
    return 0;
  case WM_CLOSE:
    // Returning 0 without destroying the window is what refuses the close. A run pumps messages
    // from inside its own calls and goes on using this window and its progress bar afterwards.
    if (!Running())
      DestroyWindow(window_);
    return 0;
  case WM_DESTROY:
    // Messages still to come, such as WM_NCDESTROY, then no longer reach the object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    if (quitWhenDestroyed_)
      PostQuitMessage(0);
    return 0;
  default:
    return DefWindowProcW(window_, message, wParam, lParam);
  }
}

LRESULT CALLBACK TForm1::Edit1Proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR form) {
  if (message == WM_LBUTTONDBLCLK) {
    // The edit control handles the double click first, since the command below opens a modal
    // dialog and returns only when that is closed.
    const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
    reinterpret_cast<TForm1 *>(form)->Guarded(&TForm1::Button4Click);
    return result;
  }
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(edit, Edit1Proc, 1);
  return DefSubclassProc(edit, message, wParam, lParam);
}

void TForm1::OnCommand(int id, int code) {
  // The buttons of the row below the designed ones: the way back's, the check's.
  const int designed = kFirstControlId + static_cast<int>(form::kControls.size());
  if (id >= designed && id < designed + static_cast<int>(form::kOtherWays.size())) {
    if (code == BN_CLICKED)
      Guarded(id == designed ? &TForm1::Button5Click : &TForm1::Button6Click);
    return;
  }
  // IDOK and IDCANCEL (Enter and Escape through the dialog manager) start nothing.
  if (id < kFirstControlId || id >= kFirstControlId + static_cast<int>(form::kControls.size()))
    return;
  const std::string_view name = form::kControls[static_cast<std::size_t>(id - kFirstControlId)].name;
  if (name == "ComboBox1" && code == CBN_SELCHANGE) {
    FormatChosen();
    StoreSetting(form::kFormatSetting, Wide(form::kFormatChoices[FormatChoice()].stored));
    return;
  }
  if (name == "Edit3" && code == EN_CHANGE) {
    StoreSetting(form::kContestIdSetting, Text("Edit3"));
    return;
  }
  if (code != BN_CLICKED)
    return;
  if (name == "Button1")
    Guarded(&TForm1::Button1Click);
  else if (name == "Button2")
    Guarded(&TForm1::Button2Click);
  else if (name == "Button3")
    Guarded(&TForm1::Button3Click);
  else if (name == "Button4")
    Guarded(&TForm1::Button4Click);
}

void TForm1::OnDropFiles(HDROP drop) {
  // The first file names the source; nothing else changes, nothing starts.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  if (length > 0 && DragQueryFileW(drop, 0, path.data(), length + 1) == length) {
    path.resize(length);
    // An ADIF log is for the way back; anything else is the source.
    if (form::IsAdifLog(Utf8(path)))
      OpenWayBack(path);
    else
      SetWindowTextW(Control("Edit1"), path.c_str());
  }
  DragFinish(drop);
}

void TForm1::HandleQueued(MSG &message) {
  if (wayBack_ && wayBack_->HandleQueued(message))
    return;
  if (check_ && check_->HandleQueued(message))
    return;
  if (message.message == WM_KEYDOWN &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
    if (message.wParam == VK_RETURN) {
      // Only a focused push button is pressed by Enter; no button is the default.
      HWND focus = GetFocus();
      const auto id = GetDlgCtrlID(focus);
      if (focus != nullptr && GetParent(focus) == window_ && IsButton(id))
        OnCommand(id, BN_CLICKED);
      return;
    }
    if (message.wParam == VK_ESCAPE)
      return;
  }
  if (!IsDialogMessageW(window_, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool TForm1::IsButton(int id) const {
  const std::size_t index = static_cast<std::size_t>(id - kFirstControlId);
  return id >= kFirstControlId &&
         (index - form::kControls.size() < form::kOtherWays.size() ||
          (index < form::kControls.size() && form::kControls[index].kind == form::ControlKind::Button));
}

void TForm1::OpenWayBack(const std::wstring &log) {
  if (!wayBack_ || !wayBack_->IsOpen()) {
    wayBack_.reset();
    wayBack_ = std::make_unique<TWayBack>(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)),
                                          window_, dpi_);
  }
  if (!log.empty())
    wayBack_->OpenLog(log);
  ShowWindow(wayBack_->Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(wayBack_->Handle());
}

void TForm1::OpenCheck(const std::wstring &log) {
  if (!check_ || !check_->IsOpen()) {
    check_.reset();
    check_ = std::make_unique<TCheck>(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)),
                                      window_, dpi_);
  }
  if (!log.empty())
    check_->OpenLog(log);
  ShowWindow(check_->Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(check_->Handle());
}

int TForm1::RunMessageLoop() {
  MSG message;
  // Above 0 rather than non-zero: GetMessageW returns 0 for WM_QUIT but -1 for an error, and both
  // end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    HandleQueued(message);
  return static_cast<int>(message.wParam);
}

// The button commands pass through here. A click pumped during a run is dropped, so no second run
// starts and Button3 cannot destroy the window under the first. Catching here keeps a
// std::exception from leaving through the window procedure into Windows.
void TForm1::Guarded(void (TForm1::*command)()) {
  if (Running())
    return;
  try {
    (this->*command)();
  } catch (const std::exception &error) {
    showBox_(Wide(form::kApplicationTitle), MB_ICONERROR, Wide(ApplicationErrorText(error)));
  }
}

std::size_t TForm1::FormatChoice() const {
  const LRESULT choice = SendMessageW(Control("ComboBox1"), CB_GETCURSEL, 0, 0);
  // With nothing selected the combo box answers CB_ERR, -1, which becomes 0 so that the result can
  // index form::kFormatChoices.
  return choice < 0 ? 0 : static_cast<std::size_t>(choice);
}

void TForm1::FormatChosen() {
  const BOOL applies = form::ContestIdApplies(FormatChoice()) ? TRUE : FALSE;
  EnableWindow(Control("Edit3"), applies);
  EnableWindow(Control("Label5"), applies);
}

std::string TForm1::ContestIdText() const { return Utf8(Text("Edit3")); }

// The core takes paths as UTF-8 and widens them again for the file calls;
// the comment as UTF-8, so the COMMENT length counts bytes.
ConversionOptions TForm1::CurrentOptions() const {
  const auto isChecked = [this](const char *name) {
    return SendMessageW(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  };
  return form::OptionsFrom(Utf8(Text("Edit1")), Utf8(Text("Edit2")), isChecked, FormatChoice(),
                           ContestIdText());
}

void TForm1::RefuseContestId(const char *rule) {
  ShowErrorBox(rule);
  // The box is modal, so this runs after it has closed and overrides the focus WM_ACTIVATE has
  // just restored.
  SetFocus(Control("Edit3"));
}

// The window passes itself as the host, so the run's progress, boxes and event pumping come back
// to the overrides below.
void TForm1::Convert(const ConversionOptions &options) { RunConversion(options, *this); }

void TForm1::ShowFollowUp(const std::string &text) { ShowInformationBox(text); }

bool TForm1::AskFollowUp(const std::string &question) {
  return askYesNo_(Wide(form::kApplicationTitle), Wide(question));
}

// Setting the selection sends no CBN_SELCHANGE: shown and kept here.
void TForm1::ChooseFormat(std::size_t choice) {
  SendMessageW(Control("ComboBox1"), CB_SETCURSEL, choice, 0);
  FormatChosen();
  // Stores the choice read back from the control: an index past the end clears the selection and
  // is kept as choice 0.
  StoreSetting(form::kFormatSetting, Wide(form::kFormatChoices[FormatChoice()].stored));
}

void TForm1::Button1Click() { Start(); }

void TForm1::Button2Click() { ShowInformationBox(form::InfoText()); }

void TForm1::Button3Click() { DestroyWindow(window_); }

void TForm1::Button4Click() {
  // The filter is a list of pairs ended by an empty string; the literal's own terminator supplies
  // the second closing null.
  static constexpr wchar_t kFilter[] = L"All files\0*.*\0";
  std::wstring file = lastBrowsed_;
  // The buffer starts with the last chosen path, which the dialog proposes, and has at least 32768
  // characters for the answer.
  file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  // Neither the file nor its folder need exist.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (fileDialog_(dialog))
    lastBrowsed_ = file.c_str();
  // A cancel puts back the last file chosen, or clears the field.
  SetWindowTextW(Control("Edit1"), lastBrowsed_.c_str());
}

void TForm1::ShowProgress() {
  RECT client;
  GetClientRect(window_, &client);
  const int height = GetSystemMetrics(SM_CYVSCROLL);
  // The bar lies along the bottom edge: in a client area 300 high with a height of 17 it starts at
  // 283.
  ProgressBar1 = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 0,
                                 client.bottom - height, client.right, height, window_, nullptr,
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)),
                                 nullptr);
  SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, 100);
  SendMessageW(ProgressBar1, PBM_SETPOS, 0, 0);
  // The run lets no events through until it ends: the bar paints itself now.
  UpdateWindow(ProgressBar1);
  progressSteps_.Reset();
}

void TForm1::SetProgressMax(std::int32_t maximum) {
  SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, maximum);
  progressSteps_.Reset();
}

void TForm1::SetProgressPosition(std::int32_t position) {
  // Positions that progressSteps_ reports as no change cost neither a message nor a repaint.
  if (!progressSteps_.Changes(position))
    return;
  SendMessageW(ProgressBar1, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  UpdateWindow(ProgressBar1);
  RECT bar;
  GetClientRect(ProgressBar1, &bar);
  // FALSE asks for the upper limit of the range; TRUE would give the lower.
  const auto maximum = SendMessageW(ProgressBar1, PBM_GETRANGE, FALSE, 0);
  progressSteps_.Shown(position, maximum, bar.right - bar.left);
}

void TForm1::HideProgress() {
  if (ProgressBar1 != nullptr)
    DestroyWindow(ProgressBar1);
  // Cleared so that a second call does nothing.
  ProgressBar1 = nullptr;
}

void TForm1::ProcessPendingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) { // the loop's to see, not ours
      // PeekMessageW has taken WM_QUIT off the queue. Posting it again with the same exit code
      // lets RunMessageLoop end once the run has returned.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    HandleQueued(message);
  }
}

void TForm1::ShowErrorBox(const std::string &text) {
  showBox_(Wide(form::kErrorCaption), MB_ICONERROR, Wide(text));
}

void TForm1::ShowInformationBox(const std::string &text) {
  showBox_(Wide(form::kInformationCaption), MB_ICONINFORMATION, Wide(WithNotes(text)));
}

// Opens no box of its own; the text is only handed to KeepNote.
void TForm1::ShowNote(const std::string &text) { KeepNote(text); }

void TForm1::ShowPlainBox(const std::string &text) {
  NotePlainBox(text);
  showBox_(Wide(form::kApplicationTitle), 0, Wide(text));
}

} // namespace velmora::win32
