#include "ui/win32/main_window.h"

#include "ui/win32/resources.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace velmora::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
// Control identifiers start here: 1 and 2 are IDOK and IDCANCEL, which the
// dialog manager sends for Enter and Escape.
constexpr int kFirstControlId = 100;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// A check box's box and the gap before its caption, at 96 DPI.
constexpr int kCheckBoxAndGap = 13 + 5;
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

std::size_t IndexOf(const char *name) {
  for (std::size_t i = 0; i < form::kControls.size(); ++i) {
    if (std::string_view(form::kControls[i].name) == name)
      return i;
  }
  return form::kControls.size();
}

const wchar_t *ClassFor(form::ControlKind kind) {
  switch (kind) {
  case form::ControlKind::Label:
    return L"STATIC";
  case form::ControlKind::Edit:
    return L"EDIT";
  case form::ControlKind::DropDown:
    return L"COMBOBOX";
  default:
    return L"BUTTON";
  }
}

DWORD StyleFor(form::ControlKind kind) {
  const DWORD child = WS_CHILD | WS_VISIBLE;
  switch (kind) {
  case form::ControlKind::Label:
    // No caption carries a shortcut; a label is one line, sized to its caption.
    return child | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
  case form::ControlKind::Edit:
    return child | WS_TABSTOP | ES_AUTOHSCROLL;
  case form::ControlKind::Button:
    return child | WS_TABSTOP | BS_PUSHBUTTON;
  case form::ControlKind::GroupBox:
    return child | BS_GROUPBOX;
  case form::ControlKind::CheckBox:
    return child | WS_TABSTOP | BS_AUTOCHECKBOX;
  case form::ControlKind::DropDown:
    return child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  }
  return child;
}

// The order of creation is the order of Tab and of the z-order: the focusable
// controls as Tab visits them, each group box just before its first child
// (so that it lies beneath it), the labels last.
std::array<std::size_t, form::kControls.size()> CreationOrder() {
  std::array<std::size_t, form::kControls.size()> order{};
  std::array<bool, form::kControls.size()> placed{};
  std::size_t count = 0;
  const auto place = [&](std::size_t index) {
    if (!placed[index]) {
      placed[index] = true;
      order[count++] = index;
    }
  };
  for (const char *name : form::kTabOrder) {
    const std::size_t index = IndexOf(name);
    if (const char *parent = form::kControls[index].parent)
      place(IndexOf(parent));
    place(index);
  }
  for (std::size_t i = 0; i < form::kControls.size(); ++i)
    place(i);
  return order;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kWindowClass, &existing))
    return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_VELMORA),
                                                    IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), 0));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(
      instance, MAKEINTRESOURCEW(IDI_VELMORA), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
      GetSystemMetrics(SM_CYSMICON), 0));
  RegisterClassExW(&windowClass);
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : form::kLayoutDpi;
}

bool ShowOpenDialog(OPENFILENAMEW &dialog) { return GetOpenFileNameW(&dialog) != FALSE; }

// Centres the next dialog box the thread activates on its owner's screen
// (work area): an owned message box would otherwise sit over its owner.
thread_local HHOOK centring = nullptr;

LRESULT CALLBACK CentreBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[8] = {};
    GetClassNameW(box, className, 8);
    if (wcscmp(className, L"#32770") == 0) {
      HWND owner = GetWindow(box, GW_OWNER);
      MONITORINFO monitor{};
      monitor.cbSize = sizeof monitor;
      GetMonitorInfoW(MonitorFromWindow(owner ? owner : box, MONITOR_DEFAULTTOPRIMARY), &monitor);
      RECT place;
      GetWindowRect(box, &place);
      const RECT &area = monitor.rcWork;
      SetWindowPos(box, nullptr,
                   area.left + (area.right - area.left - (place.right - place.left)) / 2,
                   area.top + (area.bottom - area.top - (place.bottom - place.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      UnhookWindowsHookEx(centring);
      centring = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A Yes/No box has no Cancel button, so Windows ignores Escape in it; here
// Escape answers No, as in every other box of the program Escape closes it.
LRESULT CALLBACK EscapeMeansNo(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(box, IDNO);
    return 0;
  }
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(box, EscapeMeansNo, 1);
  return DefSubclassProc(box, message, wParam, lParam);
}
thread_local bool escapeMeansNo = false;

LRESULT CALLBACK PrepareQuestion(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && escapeMeansNo) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[8] = {};
    GetClassNameW(box, className, 8);
    if (wcscmp(className, L"#32770") == 0) {
      SetWindowSubclass(box, EscapeMeansNo, 1, 0);
      escapeMeansNo = false;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool AskMessageBox(HWND owner, const std::wstring &caption, const std::wstring &text) {
  escapeMeansNo = true;
  HHOOK question = SetWindowsHookExW(WH_CBT, PrepareQuestion, nullptr, GetCurrentThreadId());
  centring = SetWindowsHookExW(WH_CBT, CentreBox, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text.c_str(), caption.c_str(),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1 | MB_APPLMODAL);
  if (centring != nullptr) {
    UnhookWindowsHookEx(centring);
    centring = nullptr;
  }
  UnhookWindowsHookEx(question);
  escapeMeansNo = false;
  return answer == IDYES;
}

// The format and the contest id as the last start left them, from the
// registry; empty when there are none.
std::wstring StoredSetting(const char *name) {
  const std::wstring value = Wide(name);
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, form::kRegistryKey, value.c_str(), RRF_RT_REG_SZ, nullptr,
                   nullptr, &size) != ERROR_SUCCESS ||
      size < sizeof(wchar_t))
    return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, form::kRegistryKey, value.c_str(), RRF_RT_REG_SZ, nullptr,
                   text.data(), &size) != ERROR_SUCCESS)
    return {};
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// A setting that cannot be written is not worth a box: the next start
// begins as the first.
void StoreSetting(const char *name, const std::wstring &text) {
  RegSetKeyValueW(HKEY_CURRENT_USER, form::kRegistryKey, Wide(name).c_str(), REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void ShowMessageBox(HWND owner, const std::wstring &caption, UINT icon, const std::wstring &text) {
  // Owned and application-modal: when the box closes, Windows activates the
  // window again, and its focus comes back (WM_ACTIVATE).
  centring = SetWindowsHookExW(WH_CBT, CentreBox, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon | MB_APPLMODAL);
  if (centring != nullptr) {
    UnhookWindowsHookEx(centring);
    centring = nullptr;
  }
}

} // namespace

std::wstring Wide(std::string_view text) {
  const std::u16string decoded = form::DecodeCoreText(text);
  return std::wstring(decoded.begin(), decoded.end());
}

std::string Utf8(std::wstring_view text) {
  if (text.empty())
    return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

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

  RECT frame{0, 0, Scaled(form::kClientWidth), Scaled(form::kClientHeight)};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  CreateWindowExW(0, kWindowClass, Wide(form::kWindowCaption).c_str(), kWindowStyle,
                  form::kWindowLeft, form::kWindowTop, frame.right - frame.left,
                  frame.bottom - frame.top, nullptr, nullptr, instance, this);
  KeepOnScreen();
  CreateControls(instance);
  DragAcceptFiles(window_, TRUE);
  SetFocus(Control("Edit1"));
}

void TForm1::MakeFont() {
  if (font_ != nullptr)
    DeleteObject(font_);
  // "MS Sans Serif" at 8 points, in the pixels of the window's screen.
  font_ = CreateFontW(-MulDiv(form::kFontPoints, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                      FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(form::kFontFamily).c_str());
  // The line the font really draws: a bitmap face has only some sizes, so
  // it may be lower than the DPI alone would make it.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  lineHeight_ = metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight)
                                     : MulDiv(form::kLayoutLineHeight, dpi_, form::kLayoutDpi);
}

void TForm1::KeepOnScreen() {
  RECT place;
  GetWindowRect(window_, &place);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT &area = monitor.rcWork;
  LONG dx = 0, dy = 0;
  if (place.right > area.right)
    dx = area.right - place.right;
  if (place.left + dx < area.left)
    dx = area.left - place.left;
  if (place.bottom > area.bottom)
    dy = area.bottom - place.bottom;
  if (place.top + dy < area.top)
    dy = area.top - place.top;
  if (dx != 0 || dy != 0)
    SetWindowPos(window_, nullptr, place.left + dx, place.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TForm1::~TForm1() {
  quitWhenDestroyed_ = false; // the program goes on: only a user's close ends it
  if (IsWindow(window_))
    DestroyWindow(window_);
  DeleteObject(font_);
}

void TForm1::CreateControls(HINSTANCE instance) {
  for (const std::size_t index : CreationOrder()) {
    const form::Control &control = form::kControls[index];
    // Check boxes are the window's children, placed over their group box, so
    // that their clicks and the Tab key reach the window.
    const DWORD extended = control.kind == form::ControlKind::Edit ? WS_EX_CLIENTEDGE : 0;
    HWND handle = CreateWindowExW(
        extended, ClassFor(control.kind), Wide(control.text).c_str(), StyleFor(control.kind), 0, 0,
        0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)),
        instance, nullptr);
    if (control.kind == form::ControlKind::CheckBox)
      SendMessageW(handle, BM_SETCHECK, BST_CHECKED, 0);
    controls_[index] = handle;
  }
  SendMessageW(Control("Edit2"), EM_SETLIMITTEXT, form::kMaxCommentLength, 0);
  SendMessageW(Control("Edit3"), EM_SETLIMITTEXT, form::kMaxContestIdLength, 0);
  for (const auto &choice : form::kFormatChoices)
    SendMessageW(Control("ComboBox1"), CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Wide(choice.text).c_str()));
  PlaceControls();
  // The format and the contest id as the last start left them; the rest of
  // the window starts as designed.
  const form::StoredChoices stored = form::ReadStoredChoices(
      Utf8(StoredSetting(form::kFormatSetting)), Utf8(StoredSetting(form::kContestIdSetting)));
  SendMessageW(Control("ComboBox1"), CB_SETCURSEL, stored.formatChoice, 0);
  SetWindowTextW(Control("Edit3"), Wide(stored.contestId).c_str());
  FormatChosen();
  SetWindowSubclass(Control("Edit1"), Edit1Proc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void TForm1::PlaceControls() {
  for (std::size_t index = 0; index < form::kControls.size(); ++index) {
    const form::Control &control = form::kControls[index];
    const form::Rect place = form::WindowPlace(control);
    // A drop-down's height is that of its open list: room for its choices.
    const int height = control.kind == form::ControlKind::DropDown
                           ? Scaled(place.height) * static_cast<int>(form::kFormatChoices.size() + 2)
                           : Scaled(place.height);
    SendMessageW(controls_[index], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetWindowPos(controls_[index], nullptr, Scaled(place.left), Scaled(place.top),
                 Scaled(place.width), height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The closed drop-down as high as the text fields beside it: its field's
  // height, without the frame, follows the font unless set (twice: the frame
  // may change with it).
  HWND combo = Control("ComboBox1");
  for (int pass = 0; pass < 2; ++pass) {
    RECT closed;
    GetWindowRect(combo, &closed);
    const LRESULT field = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const int wanted = static_cast<int>(field) + Scaled(form::Find("ComboBox1")->height) -
                       (closed.bottom - closed.top);
    if (field > 0 && wanted > 0 && wanted != field)
      SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
  }
  FitCaptions();
  InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::OnDpiChanged(int dpi, const RECT &suggested) {
  dpi_ = dpi;
  MakeFont();
  // The window's new size follows its text line, which the suggestion (the
  // old size scaled by the DPI) may not match for a bitmap face.
  RECT frame{0, 0, Scaled(form::kClientWidth), Scaled(form::kClientHeight)};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls();
}

void TForm1::FitCaptions() {
  // The layout's widths fit "MS Sans Serif" exactly; any other face (a
  // substitute, another DPI) would wrap or clip a caption. Labels take their
  // caption's size; a check box widens when box, gap and caption do not fit.
  HDC screen = GetDC(window_);
  HGDIOBJ old = SelectObject(screen, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  for (std::size_t i = 0; i < form::kControls.size(); ++i) {
    const form::Control &control = form::kControls[i];
    if (control.kind != form::ControlKind::Label && control.kind != form::ControlKind::CheckBox)
      continue;
    const std::wstring caption = Wide(control.text);
    SIZE text{};
    GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &text);
    RECT place;
    GetWindowRect(controls_[i], &place);
    int width = text.cx, height = metrics.tmHeight;
    if (control.kind == form::ControlKind::CheckBox) {
      width = std::max<int>(place.right - place.left, Scaled(kCheckBoxAndGap) + text.cx);
      height = place.bottom - place.top;
    }
    SetWindowPos(controls_[i], nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SelectObject(screen, old);
  ReleaseDC(window_, screen);
}

HWND TForm1::Control(const char *name) const {
  const std::size_t index = IndexOf(name);
  return index < controls_.size() ? controls_[index] : nullptr;
}

std::wstring TForm1::Text(const char *name) const {
  HWND control = Control(name);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto *self = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto *self = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->HandleMessage(message, wParam, lParam)
              : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_COMMAND:
    OnCommand(LOWORD(wParam), HIWORD(wParam));
    return 0;
  case WM_CTLCOLORSTATIC: // labels, group boxes and check boxes on the button face
    SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  case WM_ACTIVATE:
    // Not a dialog: DefWindowProc would give the focus to the window itself
    // whenever it comes back from a box, and no key would reach a control.
    if (LOWORD(wParam) == WA_INACTIVE) {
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
    if (Running())
      DragFinish(reinterpret_cast<HDROP>(wParam));
    else
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
    return 0;
  case WM_CLOSE:
    if (!Running())
      DestroyWindow(window_);
    return 0;
  case WM_DESTROY:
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
    const LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
    reinterpret_cast<TForm1 *>(form)->Guarded(&TForm1::Button4Click);
    return result;
  }
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(edit, Edit1Proc, 1);
  return DefSubclassProc(edit, message, wParam, lParam);
}

void TForm1::OnCommand(int id, int code) {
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
    SetWindowTextW(Control("Edit1"), path.c_str());
  }
  DragFinish(drop);
}

void TForm1::HandleQueued(MSG &message) {
  if (message.message == WM_KEYDOWN &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
    if (message.wParam == VK_RETURN) {
      // Only a focused push button is pressed by Enter; no button is the default.
      HWND focus = GetFocus();
      const auto id = GetDlgCtrlID(focus);
      if (focus != nullptr && GetParent(focus) == window_ && id >= kFirstControlId &&
          form::kControls[static_cast<std::size_t>(id - kFirstControlId)].kind ==
              form::ControlKind::Button)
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

int TForm1::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0)
    HandleQueued(message);
  return static_cast<int>(message.wParam);
}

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
  SetFocus(Control("Edit3"));
}

void TForm1::Convert(const ConversionOptions &options) { RunConversion(options, *this); }

void TForm1::ShowFollowUp(const std::string &text) { ShowInformationBox(text); }

bool TForm1::AskFollowUp(const std::string &question) {
  return askYesNo_(Wide(form::kApplicationTitle), Wide(question));
}

// Setting the selection sends no CBN_SELCHANGE: shown and kept here.
void TForm1::ChooseFormat(std::size_t choice) {
  SendMessageW(Control("ComboBox1"), CB_SETCURSEL, choice, 0);
  FormatChosen();
  StoreSetting(form::kFormatSetting, Wide(form::kFormatChoices[FormatChoice()].stored));
}

void TForm1::Button1Click() { Start(); }

void TForm1::Button2Click() { ShowInformationBox(form::InfoText()); }

void TForm1::Button3Click() { DestroyWindow(window_); }

void TForm1::Button4Click() {
  static constexpr wchar_t kFilter[] = L"All files\0*.*\0";
  std::wstring file = lastBrowsed_;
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
  if (!progressSteps_.Changes(position))
    return;
  SendMessageW(ProgressBar1, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  UpdateWindow(ProgressBar1);
  RECT bar;
  GetClientRect(ProgressBar1, &bar);
  const auto maximum = SendMessageW(ProgressBar1, PBM_GETRANGE, FALSE, 0);
  progressSteps_.Shown(position, maximum, bar.right - bar.left);
}

void TForm1::HideProgress() {
  if (ProgressBar1 != nullptr)
    DestroyWindow(ProgressBar1);
  ProgressBar1 = nullptr;
}

void TForm1::ProcessPendingEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) { // the loop's to see, not ours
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

void TForm1::ShowNote(const std::string &text) { KeepNote(text); }

void TForm1::ShowPlainBox(const std::string &text) {
  NotePlainBox(text);
  showBox_(Wide(form::kApplicationTitle), 0, Wide(text));
}

} // namespace velmora::win32
