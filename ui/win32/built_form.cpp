/*
 * Turns a table of elements into Win32 controls in one column of layout pixels, and answers the
 * messages and keys that windows built this way share. Build walks the table once, in order, and
 * the placing methods pass the cursor row_ along, so a control's place depends on what was placed
 * before it. Add creates a control without a size and leaves its rectangle to the ScrollingForm,
 * which places it at the window's scale. SetFont works on the captions, lists and tooltip that
 * Build recorded, so it must come after Build, and again whenever the font or scale changes.
 */
#include "ui/win32/built_form.h"

#include "ui/form/form.h"
#include "ui/form/way_back_form.h"
#include "ui/win32/base_window.h"
#include "ui/win32/controls.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

namespace velmora::win32 {
namespace {

using form::ElementKind;

// The column in layout pixels (13-pixel lines): a label, its field, the
// field's error beside it; group boxes inset. At 192 DPI it and the
// window's frame fit a screen 1280 pixels wide.
constexpr int kWidth = 628;
// A group box spans 8 to 620 of the 628 pixels, and the rows inside it 16 to 612.
constexpr int kOuter = 8, kInner = 16;
constexpr int kFieldLeft = 218;
constexpr int kRow = 28, kEdit = 21, kButton = 23, kLine = 13, kGap = 8;
constexpr int kLeastErrorWidth = 150; // narrower, the error goes below its field
constexpr int kCharacter = 6;         // a list column's average character

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFTNOWORDWRAP;
constexpr DWORD kWords = kChild | SS_LEFT | SS_NOPREFIX; // wraps; no shortcut in a note
constexpr DWORD kEditStyle = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// The selected row stays marked when the focus moves on to a button that acts on it.
constexpr DWORD kList = kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD kDropDown = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

int FieldWidth(ElementKind kind) {
  switch (kind) {
  case ElementKind::Moment:
    return 150;
  case ElementKind::Number:
    return 70;
  default:
    return 180;
  }
}

// These kinds take the row up to its margin, less the room reserved for buttons; the others have
// the fixed widths of FieldWidth.
bool Grows(ElementKind kind) {
  return kind == ElementKind::Path || kind == ElementKind::Choice || kind == ElementKind::Lines;
}

} // namespace

void BuiltForm::Build(HWND window, HINSTANCE instance, std::span<const form::Element> elements, ScrollingForm &form) {
  window_ = window;
  instance_ = instance;
  form_ = &form;
  // Created before the loop, because each field placed there registers its hint with it. As a
  // popup owned by the window it is destroyed along with it.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance,
                             nullptr);
  named_["tooltip"] = tooltip_;
  // In the order top, next, right, left, edge. A right equal to left marks a row with nothing on
  // it yet.
  row_ = {kOuter, kOuter, kOuter, kOuter, kWidth - kOuter};
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const form::Element &element = elements[i];
    // Groups are compared by address, so a group's elements must stand together in the table and
    // point to the same object; a group returned to later would get a second box. A header brings
    // its own boxes, so it closes whatever is open.
    if (element.group != group_ || element.kind == ElementKind::Header) {
      CloseGroup();
      OpenGroup(element.kind == ElementKind::Header ? nullptr : element.group);
    }
    if (element.kind == ElementKind::Header) {
      PlaceHeader();
      continue;
    }
    // A field that grows leaves room for the buttons beside it.
    reserved_ = 0;
    // Adds up the run of elements that will stand beside this one. With one 75-pixel button the
    // sum is 83: a growing field in a group then runs from 218 to 529, and the button from 537 to
    // 612, exactly at the margin.
    for (std::size_t j = i + 1; j < elements.size() && elements[j].beside; ++j)
      reserved_ += kGap + TextWidth(elements[j].caption);
    Place(element);
  }
  // The loop closes a group only when another element follows, so the last box gets its height
  // here, before the content's height is taken from row_.next.
  CloseGroup();
  form.SetContent(kWidth, row_.next + kOuter);
  // The form keeps a callback that holds this object's address, so the object must stay where it
  // is for as long as the form can place its controls. Naming the buddy again makes the arrows
  // align themselves to the field's new rectangle, since they don't move with it.
  form.SetAfterPlacing([this] { // the arrows follow their field
    for (const auto &[arrows, field] : arrows_)
      SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
  });
}

// The rectangle is in layout pixels and goes to the form, not to CreateWindowExW. A control with
// an empty name is still placed, but Control can't find it.
HWND BuiltForm::Add(const wchar_t *windowClass, const char *text, DWORD style, int left, int top, int width,
                    int height, const std::string &name, DWORD extended) {
  const std::wstring wide = text ? Wide(text) : std::wstring();
  HWND handle = CreateWindowExW(extended, windowClass, wide.c_str(), style, 0, 0, 0, 0, window_, nullptr, instance_,
                                nullptr);
  form_->Add(handle, left, top, width, height);
  // A caption is drawn again at each scale; a field's text is the user's.
  if (!wide.empty() && std::wstring_view(windowClass) != L"EDIT")
    captions_[handle] = wide;
  if (!name.empty())
    named_[name] = handle;
  return handle;
}

void BuiltForm::AddTooltip(HWND control, const char *text) {
  if (text == nullptr)
    return;
  std::wstring wide = Wide(text);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The control's handle serves as the tool's id, and the tooltip watches that control's mouse
  // messages itself, so the window has none to relay.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = wide.data(); // the tooltip keeps a copy
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// A group box inset; its height is known once its rows are in.
void BuiltForm::OpenGroup(const form::ElementGroup *group) {
  group_ = group;
  if (group == nullptr)
    return;
  groupTop_ = row_.next;
  // Added with height 0, which CloseGroup replaces. box_ and groupTop_ hold one group, so groups
  // can't nest.
  box_ = Add(L"BUTTON", group->caption, kChild | BS_GROUPBOX, kOuter, groupTop_, kWidth - 2 * kOuter, 0,
             group->name);
  // The first row starts 20 pixels down, clear of the caption on the box's top edge.
  row_ = {groupTop_, groupTop_ + 20, kInner, kInner, kWidth - kInner};
}

// Also called with no group open, when it merely restores the outer margins. A box at 8 with one
// row of 28 has next at 56: its height becomes 48 and the next element starts at 64. With right
// equal to left again, nothing can be set beside a control of the closed group.
void BuiltForm::CloseGroup() {
  if (group_ != nullptr) {
    const int height = row_.next - groupTop_;
    form_->Resize(box_, kWidth - 2 * kOuter, height);
    row_.next = groupTop_ + height + kGap;
  }
  group_ = nullptr;
  row_.left = row_.right = kOuter;
  row_.edge = kWidth - kOuter;
}

// Moves the top alone: whoever starts a row must then push row_.next past what it places, or the
// following row lands on top of it.
void BuiltForm::NewRow() {
  row_.top = row_.next;
  row_.right = row_.left;
}

void BuiltForm::Place(const form::Element &element) {
  // An element marked beside still starts its own row when the current one is empty, as at the
  // start of a group.
  const bool beside = element.beside && row_.right > row_.left;
  switch (element.kind) {
  case ElementKind::Button: {
    if (!beside)
      NewRow();
    const int left = beside ? row_.right + kGap : row_.left, width = TextWidth(element.caption);
    Add(L"BUTTON", element.caption, kPush, left, row_.top, width, kButton, element.name);
    row_.right = left + width;
    // The taller neighbour decides. Beside a five-line field, whose row ends 72 pixels below its
    // top, the button's 31 change nothing.
    row_.next = std::max(row_.next, row_.top + kButton + kGap);
    break;
  }
  case ElementKind::Note: {
    if (!beside)
      NewRow();
    const int left = beside ? row_.right + kGap : row_.left, width = row_.edge - left - reserved_;
    Add(L"STATIC", nullptr, kWords, left, row_.top, width, element.lines * kLine, element.name);
    row_.right = left + width; // the buttons beside it follow
    row_.next = std::max(row_.next, row_.top + element.lines * kLine + kGap);
    break;
  }
  case ElementKind::Table: {
    NewRow();
    const int height = element.lines * kLine + 10;
    HWND list = Add(WC_LISTVIEWW, nullptr, kList, row_.left, row_.top, row_.edge - row_.left, height, element.name,
                    WS_EX_CLIENTEDGE);
    for (std::size_t i = 0; i < element.items.size(); ++i) {
      const std::wstring caption = Wide(element.items[i]);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      // A provisional width; SetFont sets the real one from the table's character counts.
      column.cx = 60;
      column.pszText = const_cast<wchar_t *>(caption.c_str());
      SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    // Only a view of the widths is kept, so the table must outlive this object.
    columns_.emplace_back(list, element.widths);
    row_.right = row_.edge;
    row_.next = row_.top + height + kGap;
    break;
  }
  case ElementKind::Progress: { // shown while a long task runs
    NewRow();
    const int width = row_.edge - row_.left - reserved_;
    // Created without WS_VISIBLE, unlike the other controls, so it takes up its row but stays
    // hidden until the window shows it. Its positions run from 0 to 1000.
    HWND bar = Add(PROGRESS_CLASSW, nullptr, WS_CHILD, row_.left, row_.top + 4, width, kLine, element.name);
    SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
    row_.right = row_.left + width;
    row_.next = std::max(row_.next, row_.top + kButton + kGap);
    break;
  }
  case ElementKind::Error:
    PlaceError(element.name, element.lines);
    break;
  case ElementKind::Header:
    break;
  default:
    PlaceField(element.name, element.caption, element.kind, element.hint, element);
  }
}

// A label, its field at the column's field edge; the row as tall as the field.
HWND BuiltForm::PlaceField(const std::string &name, const char *caption, ElementKind kind, const char *hint,
                           const form::Element &element) {
  NewRow();
  Add(L"STATIC", caption, kLabel, row_.left, row_.top + 4, kFieldLeft - row_.left - 4, kLine, std::string());
  const int width = Grows(kind) ? row_.edge - kFieldLeft - reserved_ : FieldWidth(kind);
  // The row is at least 28 pixels: an edit of 21 gives 28, a four-line field of 52 gives 59.
  const int height = kind == ElementKind::Lines ? element.lines * kLine : kEdit;
  HWND field = MakeField(name, kind, element, width, height);
  AddTooltip(field, hint);
  row_.right = kFieldLeft + width;
  row_.next = row_.top + std::max(kRow, height + 7);
  return field;
}

HWND BuiltForm::MakeField(const std::string &name, ElementKind kind, const form::Element &element, int width,
                          int height) {
  switch (kind) {
  case ElementKind::Choice: {
    // For a drop-down list the height covers the opened list as well; the closed box takes its own
    // height from the font.
    HWND choice = Add(WC_COMBOBOXW, nullptr, kDropDown, kFieldLeft, row_.top, width, 12 * kEdit, name);
    for (const char *item : element.items)
      SendMessageW(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    if (!element.items.empty())
      SendMessageW(choice, CB_SETCURSEL, 0, 0);
    return choice;
  }
  case ElementKind::Lines:
    return Add(L"EDIT", nullptr, kEditStyle | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL,
               kFieldLeft, row_.top, width, height, name, WS_EX_CLIENTEDGE);
  case ElementKind::Number: {
    HWND number = Add(L"EDIT", "1", kEditStyle | ES_NUMBER, kFieldLeft, row_.top, width, height, name,
                      WS_EX_CLIENTEDGE);
    // Limits the digits, not the value: a most of 50 allows two characters. The range below
    // applies to the arrows.
    SendMessageW(number, EM_SETLIMITTEXT, std::to_string(element.most).size(), 0);
    // Not passed to the form, because the arrows take their place from the field, through the
    // callback set in Build.
    HWND arrows = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                  kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0,
                                  0, 0, window_, nullptr, instance_, nullptr);
    SendMessageW(arrows, UDM_SETRANGE32, 1, element.most);
    named_[name + "Arrows"] = arrows;
    arrows_.emplace_back(arrows, number);
    return number;
  }
  default:
    return Add(L"EDIT", nullptr, kEditStyle, kFieldLeft, row_.top, width, height, name, WS_EX_CLIENTEDGE);
  }
}

// Beside its field where the row has room, else below it; hidden while empty.
HWND BuiltForm::PlaceError(const std::string &name, int lines) {
  const int height = lines * kLine;
  HWND error = nullptr;
  // In a group, a 180-pixel field ends at 398 and leaves 612 - 406 = 206 pixels, so the error goes
  // beside it. A field that reaches the margin leaves -8, so the error gets a row of its own.
  if (row_.edge - (row_.right + kGap) >= kLeastErrorWidth) {
    const int left = row_.right + kGap;
    error = Add(L"STATIC", nullptr, kWords, left, row_.top, row_.edge - left, height, name);
    row_.next = std::max(row_.next, row_.top + height + 2);
  } else {
    NewRow();
    error = Add(L"STATIC", nullptr, kWords, row_.left, row_.top, row_.edge - row_.left, height, name);
    row_.next = row_.top + height + 4;
  }
  // Recorded so that HandleFormMessage can tell an error from the other static controls when it
  // colours them.
  errors_.insert(error);
  ShowWindow(error, SW_HIDE);
  return error;
}

// The header's groups: each field, its error beside it, and its warning in
// the error's place (a field with a warning has no check of its own).
void BuiltForm::PlaceHeader() {
  for (const form::HeaderGroup &group : form::kHeaderGroups) {
    // group_ points to this local until CloseGroup, so the group must be closed within the same
    // turn of the loop.
    const form::ElementGroup box{"", group.caption};
    OpenGroup(&box);
    for (const form::HeaderField &field : group.fields) {
      const std::string hint = form::FieldHint(field);
      PlaceField(form::FieldName(field.key), field.label, ElementKind::Text, hint.c_str(), form::Element{});
      HWND error = PlaceError(form::ErrorName(field.key), 2);
      if (field.warning) {
        // The rectangle PlaceOf returns goes straight back to Add, so it is taken in layout
        // pixels. Unlike the error, the warning starts visible, and it isn't in errors_, so it
        // keeps the ordinary text colour.
        const RECT place = form_->PlaceOf(error);
        Add(L"STATIC", field.warning, kWords, place.left, place.top, place.right - place.left,
            place.bottom - place.top, form::WarningName(field.key));
      }
    }
    CloseGroup();
  }
}

// Measures at the layout's DPI, then scales from the font's line to the 13-pixel line. With a line
// of 16, a text 100 wide becomes 81, and 24 for the margins makes 105; short captions get at least
// 75. The inner max keeps MulDiv from dividing by zero.
int BuiltForm::TextWidth(const char *text) const {
  int line = kLine;
  OwnedFont font;
  font.Reset(MakeWindowFont(form::kLayoutDpi, line));
  std::wstring shown = Drawable(font.get(), Wide(text ? text : ""));
  // The '&' marks the shortcut and takes no width on the button.
  shown.erase(std::remove(shown.begin(), shown.end(), L'&'), shown.end());
  HDC context = GetDC(nullptr);
  HGDIOBJ old = SelectObject(context, font.get());
  SIZE size{};
  GetTextExtentPoint32W(context, shown.c_str(), static_cast<int>(shown.size()), &size);
  // The font must be out of the context before its owner deletes it at the end of the method.
  SelectObject(context, old);
  ReleaseDC(nullptr, context);
  return std::max(75, MulDiv(size.cx, kLine, std::max(line, 1)) + 24);
}

void BuiltForm::SetFont(HFONT font, const ScrollingForm &form) {
  for (HWND child : form.Children())
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Starts from the table's caption, not the window's text, since that text was already fitted to
  // the previous font.
  for (const auto &[handle, caption] : captions_)
    SetWindowTextW(handle, Drawable(font, caption).c_str());
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, form.Scaled(400));
  // A width of 20 characters is 120 layout pixels before scaling, so the form's line must be set
  // before this runs.
  for (const auto &[list, widths] : columns_) {
    for (std::size_t i = 0; i < widths.size(); ++i)
      SendMessageW(list, LVM_SETCOLUMNWIDTH, i, form.Scaled(widths[i] * kCharacter));
  }
}

HWND BuiltForm::Control(const std::string &name) const {
  const auto found = named_.find(name);
  return found == named_.end() ? nullptr : found->second;
}

bool HandleFormMessage(ScrollingForm &form, const BuiltForm &built, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT &result) {
  constexpr COLORREF kErrorColour = RGB(0xA8, 0x00, 0x1C); // 7:1 on the button face
  result = 0;
  switch (message) {
  case WM_CTLCOLORSTATIC: {
    const HDC context = reinterpret_cast<HDC>(wParam);
    SetBkColor(context, GetSysColor(COLOR_BTNFACE));
    if (built.IsError(reinterpret_cast<HWND>(lParam)))
      SetTextColor(context, kErrorColour);
    // A system brush, which nobody has to delete. It matches the background set above, so the text
    // and the rest of the control have one colour.
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return true;
  }
  case WM_VSCROLL:
  case WM_HSCROLL:
    form.Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
    return true;
  case WM_MOUSEWHEEL:
    form.Scroll(SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
    return true;
  case WM_SIZE:
    // A size that arrives before any control has been added finds nothing to scroll.
    if (!form.Empty())
      form.Scroll(SB_VERT, -1);
    return true;
  default:
    return false;
  }
}

// The viewer is tested first, so its Escape closes it and doesn't reach key, which may close the
// form's own window. The handle in viewer isn't cleared; IsWindow tells whether it is still open.
bool RouteQueued(HWND window, HWND &viewer, HWND back, ScrollingForm &form,
                 const std::function<bool(const MSG &)> &key, MSG &message) {
  if (IsWindow(viewer) && (message.hwnd == viewer || IsChild(viewer, message.hwnd))) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      DestroyWindow(viewer);
      SetFocus(back);
    } else if (!IsDialogMessageW(viewer, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return true;
  }
  if (!IsWindow(window) || (message.hwnd != window && !IsChild(window, message.hwnd)))
    return false;
  // Must come before the dialog manager, which would turn Enter and Escape into commands of its
  // own.
  if (message.message == WM_KEYDOWN && key(message))
    return true;
  if (!IsDialogMessageW(window, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Handling the message may have destroyed the window, so it is tested again. Tab and a label's
  // shortcut, which arrives as WM_SYSCHAR, can move the focus to a control outside the visible
  // part.
  if (IsWindow(window) && (message.message == WM_KEYDOWN || message.message == WM_SYSCHAR))
    form.ScrollIntoView(GetFocus());
  return true;
}

} // namespace velmora::win32
