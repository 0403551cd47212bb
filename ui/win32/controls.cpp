// Building the window's controls from the form, and placing them: every
// layout number scaled by the text line the window's font draws at its DPI.

#include "ui/win32/controls.h"

#include "ui/win32/main_window.h"
#include "ui/win32/resources.h"
#include "ui/win32/settings.h"

#include <commctrl.h>

#include <algorithm>

namespace velmora::win32 {

std::size_t IndexOf(const char *name) {
  for (std::size_t i = 0; i < form::kControls.size(); ++i) {
    if (std::string_view(form::kControls[i].name) == name)
      return i;
  }
  return form::kControls.size();
}

namespace {

// A check box's box and the gap before its caption, at 96 DPI.
constexpr int kCheckBoxAndGap = 13 + 5;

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

} // namespace

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t *name, int background) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, name, &existing))
    return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(background);
  windowClass.lpszClassName = name;
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_VELMORA),
                                                    IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), 0));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(
      instance, MAKEINTRESOURCEW(IDI_VELMORA), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
      GetSystemMetrics(SM_CYSMICON), 0));
  RegisterClassExW(&windowClass);
}
void AddListRow(HWND list, int row, const std::string *cells, std::size_t count) {
  for (std::size_t column = 0; column < count; ++column) {
    std::wstring text = Wide(cells[column]);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = static_cast<int>(column);
    item.pszText = text.data();
    SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
}

bool IsClass(HWND control, const wchar_t *name) {
  wchar_t found[32] = {};
  GetClassNameW(control, found, 32);
  return _wcsicmp(found, name) == 0;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : form::kLayoutDpi;
}

HFONT MakeWindowFont(int dpi, int &lineHeight) {
  // "MS Sans Serif" at 8 points, in the pixels of the window's screen.
  HFONT font = CreateFontW(-MulDiv(form::kFontPoints, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, Wide(form::kFontFamily).c_str());
  // The line the font really draws: a bitmap face has only some sizes, so
  // it may be lower than the DPI alone would make it.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  lineHeight = metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight)
                                    : MulDiv(form::kLayoutLineHeight, dpi, form::kLayoutDpi);
  return font;
}

void KeepWindowOnScreen(HWND window) {
  RECT place;
  GetWindowRect(window, &place);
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
    SetWindowPos(window, nullptr, place.left + dx, place.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::MakeFont() {
  font_.Reset(MakeWindowFont(dpi_, lineHeight_));
}

void TForm1::KeepOnScreen() { KeepWindowOnScreen(window_); }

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
  // The way back's and the check's buttons, last in the Tab order.
  for (std::size_t i = 0; i < form::kOtherWays.size(); ++i) {
    const form::Control &way = *form::kOtherWays[i];
    others_[i] = CreateWindowExW(
        0, L"BUTTON", Wide(way.text).c_str(), StyleFor(way.kind), 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + form::kControls.size() + i)), instance,
        nullptr);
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
    SendMessageW(controls_[index], WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SetWindowPos(controls_[index], nullptr, Scaled(place.left), Scaled(place.top),
                 Scaled(place.width), height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (std::size_t i = 0; i < form::kOtherWays.size(); ++i) {
    const form::Rect way = form::WindowPlace(*form::kOtherWays[i]);
    SendMessageW(others_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    SetWindowTextW(others_[i], Drawable(font_.get(), Wide(form::kOtherWays[i]->text)).c_str());
    SetWindowPos(others_[i], nullptr, Scaled(way.left), Scaled(way.top), Scaled(way.width), Scaled(way.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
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
  RECT frame{0, 0, Scaled(form::kClientWidth), Scaled(form::kClientHeight + form::kWayBackRowHeight)};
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
  HGDIOBJ old = SelectObject(screen, font_.get());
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
  for (std::size_t i = 0; i < form::kOtherWays.size(); ++i) {
    if (std::string_view(name) == form::kOtherWays[i]->name)
      return others_[i];
  }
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
} // namespace velmora::win32
