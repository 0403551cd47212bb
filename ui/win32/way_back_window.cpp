// The way back's window: its class and messages, the keyboard, the commands.

#include "ui/win32/way_back_window.h"

#include "ui/form/way_back_elements.h"

#include "conversion/conversion_error.h"
#include "conversion/platform/output_path.h"
#include "ui/form/form.h"
#include "ui/win32/controls.h"
#include "ui/win32/system_boxes.h"
#include "ui/win32/text.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

namespace velmora::win32 {

namespace names = form::way_back;
namespace {

// Creates the window and turns its messages into calls on the presenter and view. Keys pass
// through HandleQueued before they are dispatched, so HandleKey can give Enter, Escape and Tab
// their meaning here; other input arrives in HandleMessage, which sends it on to OnCommand,
// OnNotify or OnDrop. Most commands run inside Guarded, which turns an exception into a message
// box. Controls are told apart by comparing handles with those found by name, so they must exist
// before any command is handled. The viewer's handle may outlive its window and is tested with
// IsWindow before use.
constexpr wchar_t kWayBackClass[] = L"TWayBack";
constexpr DWORD kWayBackStyle = WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL;

// The name is cut after the conversion, because the position found counts UTF-8 bytes.
std::string FileName(const std::wstring &path) {
  const std::string utf8 = Utf8(path);
  return utf8.substr(FileNameStart(utf8));
}

} // namespace

// The default boxes capture this and read window_ only when called, as it has no window yet at
// this point. A dpi of 0 or less takes the screen's.
TWayBack::TWayBack(HINSTANCE instance, HWND owner, int dpi)
    : instance_(instance), dpi_(dpi > 0 ? dpi : ScreenDpi()),
      showBox_([this](const std::wstring &caption, UINT icon, const std::wstring &text) {
        ShowMessageBox(window_, caption, icon, text);
      }),
      askYesNo_([this](const std::wstring &caption, const std::wstring &text) {
        return AskMessageBox(window_, caption, text);
      }),
      fileDialog_(ShowOpenDialog), folderDialog_([this](std::wstring &folder) {
        return ShowFolderDialog(window_, Wide(form::kFolderHint), folder);
      }),
      openFolder_([](const std::wstring &folder) {
        ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      }) {
  // The list view and the other common control classes must be registered before CreateControls
  // makes controls of them.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                     ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterWindowClass(instance, WindowProc, kWayBackClass);
  RECT beside{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  if (owner != nullptr)
    GetWindowRect(owner, &beside);
  // It starts at the owner's corner but is given no owner window, so closing the other one does
  // not close it by itself. The size of 100 by 100 lasts until FitWindow. The last argument hands
  // this object to the window procedure.
  CreateWindowExW(WS_EX_CONTROLPARENT, kWayBackClass, Wide(form::kWayBackTitle).c_str(), kWayBackStyle,
                  beside.left, beside.top, 100, 100, nullptr, nullptr, instance, this);
  form_.Attach(window_);
  CreateControls();
  FitWindow(nullptr);
  // The title in the caption's own face: its arrow where that face has one.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    OwnedFont caption;
    caption.Reset(CreateFontIndirectW(&metrics.lfCaptionFont));
    SetWindowTextW(window_, Drawable(caption.get(), Wide(form::kWayBackTitle)).c_str());
  }
  Restore();
  DragAcceptFiles(window_, TRUE);
  // Write stays greyed until ShowLog reports a log without a problem.
  EnableWindow(Control(names::kWrite), FALSE);
  SetFocus(Control(names::kPath));
}

TWayBack::~TWayBack() {
  if (IsWindow(viewer_))
    DestroyWindow(viewer_);
  if (IsWindow(window_))
    DestroyWindow(window_);
}

LRESULT TWayBack::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The shared form handling goes first; result counts only when it returns true.
  if (LRESULT result = 0; HandleFormMessage(form_, built_, message, wParam, lParam, result))
    return result;
  switch (message) {
  case WM_COMMAND:
    if (lParam != 0)
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    return 0;
  case WM_NOTIFY:
    OnNotify(*reinterpret_cast<NMHDR *>(lParam));
    return 0;
  case WM_ACTIVATE: // the focus back where it was after a box
    // On leaving, the focused child is remembered; on coming back it gets the focus again, or the
    // path field if it is gone. A nonzero high word means the window is minimized, and the focus
    // is then left alone. DefWindowProc would focus the window itself, so it is not called.
    if (LOWORD(wParam) == WA_INACTIVE) {
      HWND focus = GetFocus();
      if (focus != nullptr && IsChild(window_, focus))
        lastFocus_ = focus;
    } else if (HIWORD(wParam) == 0) {
      SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : Control(names::kPath));
    }
    return 0;
  case WM_DPICHANGED:
    OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
    return 0;
  case WM_DROPFILES:
    OnDrop(reinterpret_cast<HDROP>(wParam));
    return 0;
  case WM_DESTROY:
    if (IsWindow(viewer_))
      DestroyWindow(viewer_);
    return 0;
  case WM_NCDESTROY:
    // Unlinks the object, as this is the last message its window receives.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    return DefWindowProcW(window_, message, wParam, lParam);
  default:
    return DefWindowProcW(window_, message, wParam, lParam);
  }
}

bool TWayBack::HandleQueued(MSG &message) {
  if (check_ && check_->IsOpen() && check_->HandleQueued(message))
    return true;
  return RouteQueued(window_, viewer_, Control(names::kShowLog), form_, [this](const MSG &key) { return HandleKey(key); }, message);
}

// Enter and Escape as the form means them, and Tab out of the remarks
// (a multi-line field would keep it).
bool TWayBack::HandleKey(const MSG &message) {
  HWND focus = GetFocus();
  // While a combo box has its list down, Enter and Escape belong to the list, so both cases return
  // false for it.
  const bool listOpen = IsClass(focus, WC_COMBOBOXW) && SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0) != 0;
  switch (message.wParam) {
  case VK_ESCAPE:
    if (listOpen)
      return false;
    DestroyWindow(window_);
    return true;
  case VK_RETURN: {
    // In the remarks, Enter has to start a new line.
    if (listOpen || focus == Control(names::kRemarks))
      return false;
    if (focus == Control(names::kPath)) {
      Guarded([this] { OpenLog(WindowText(Control(names::kPath))); });
      return true;
    }
    const LONG_PTR style = GetWindowLongPtrW(focus, GWL_STYLE);
    // The type mask keeps the low bits of the style, where plain and default push buttons are 0
    // and 1. A check box, 2 or more, is not pressed by Enter but falls through to Write, as does
    // the Write button itself.
    if (IsClass(focus, L"BUTTON") && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON && focus != Control(names::kWrite)) {
      SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
    Guarded([this] { Write(); });
    return true;
  }
  case VK_TAB:
    if (focus != Control(names::kRemarks))
      return false;
    SetFocus(GetNextDlgTabItem(window_, focus, GetKeyState(VK_SHIFT) < 0));
    ScrollIntoView(GetFocus());
    return true;
  default:
    return false;
  }
}

void TWayBack::OnCommand(HWND control, int code) {
  if (code == BN_CLICKED) {
    if (control == Control(names::kBrowse))
      Guarded([this] { Browse(); });
    else if (control == Control(names::kFill))
      Guarded([this] { FillFromEdiLog(); });
    else if (control == Control(names::kChooseFolder))
      Guarded([this] { ChooseFolder(); });
    else if (control == Control(names::kForget))
      Guarded([this] { ForgetDetails(); });
    else if (control == Control(names::kWrite))
      Guarded([this] { Write(); });
    else if (control == Control(names::kOpenFolder))
      Guarded([this] { OpenLogFolder(); });
    else if (control == Control(names::kShowLog))
      Guarded([this] { ShowLogText(); });
    else if (control == Control(names::kCheckLog))
      Guarded([this] { CheckWrittenLog(); });
    return;
  }
  if (code == CBN_SELCHANGE && control == Control(names::kContest)) {
    // A heading is no choice: the one below it (or above, at the end) is.
    HWND contest = Control(names::kContest);
    const LRESULT at = SendMessageW(contest, CB_GETCURSEL, 0, 0);
    const LRESULT count = SendMessageW(contest, CB_GETCOUNT, 0, 0);
    // Row 3 of 5 as a heading moves the selection to 4; a heading at 4, the last row, moves it
    // back to 3. Changing the selection here sends no new CBN_SELCHANGE, so the row is read again
    // below.
    if (at >= 0 && SendMessageW(contest, CB_GETITEMDATA, at, 0) == kHeading)
      SendMessageW(contest, CB_SETCURSEL, at + 1 < count ? at + 1 : at - 1, 0);
    if (const LRESULT chosen = SendMessageW(contest, CB_GETCURSEL, 0, 0); chosen >= 0) {
      // A typed period carries -2 and is passed over; only a real index reaches ChooseContest.
      if (const LRESULT index = SendMessageW(contest, CB_GETITEMDATA, chosen, 0); index >= 0)
        Guarded([this, index] { ChooseContest(static_cast<std::size_t>(index)); });
    }
    return;
  }
  if (code == CBN_SELCHANGE && control == Control(names::kScoring)) {
    OptionsEdited();
    return;
  }
  if (code != EN_CHANGE)
    return;
  if (control == Control(names::kFrom) || control == Control(names::kTo)) {
    Guarded([this] { PeriodEdited(); });
    return;
  }
  if (control == Control(names::kRemarks) || control == Control(names::kMultiplier) ||
      control == Control(names::kFolder)) {
    OptionsEdited();
    return;
  }
  // Whatever edit field is left can only be one of the header's; a handle that matches no key is
  // ignored.
  for (const std::string &key : form::HeaderKeys()) {
    if (Control(form::FieldName(key)) == control) {
      Guarded([this, &key] { FieldEdited(key); });
      return;
    }
  }
}

// A row's notes, all of them, in its tooltip.
void TWayBack::OnNotify(NMHDR &notice) {
  if (notice.hwndFrom != Control(names::kLogs) || notice.code != LVN_GETINFOTIPW)
    return;
  auto &tip = reinterpret_cast<NMLVGETINFOTIPW &>(notice);
  // A negative row becomes a huge number here and fails the bounds test below.
  const auto row = static_cast<std::size_t>(tip.iItem);
  if (row < rowNotes_.size() && tip.cchTextMax > 0) {
    const std::wstring &notes = rowNotes_[row];
    // The buffer's size includes the terminating null: with room for 80, at most 79 characters are
    // copied. The null is set by hand, since copy adds none.
    const std::size_t length = std::min<std::size_t>(notes.size(), static_cast<std::size_t>(tip.cchTextMax) - 1);
    notes.copy(tip.pszText, length);
    tip.pszText[length] = L'\0';
  }
}

void TWayBack::OnDrop(HDROP drop) {
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  // The length reported leaves out the null that DragQueryFileW writes, hence one more here and
  // the resize afterwards.
  std::wstring path(length + 1, L'\0');
  const bool named = length > 0 && DragQueryFileW(drop, 0, path.data(), length + 1) == length;
  // Frees the drop before the early return, so both ways out release it; the path is already
  // copied.
  DragFinish(drop);
  if (!named)
    return;
  path.resize(length);
  Guarded([this, &path] { OpenLog(path); });
  // Only the first file is opened. The note comes after OpenLog so that a status set while reading
  // does not replace it.
  if (count > 1)
    SetStatus(form::DroppedFilesNote(FileName(path), count));
}

// Runs the command at once, so callers may capture locals by reference. Only exceptions derived
// from std::exception are caught and shown.
void TWayBack::Guarded(const std::function<void()> &command) {
  try {
    command();
  } catch (const std::exception &error) {
    showBox_(Wide(form::kApplicationTitle), MB_ICONERROR, Wide(ApplicationErrorText(error)));
  }
}

} // namespace velmora::win32
