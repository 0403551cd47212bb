// The way back's window, built from the form's description and placed: a
// column of rows in the layout's pixels (13-pixel lines), scaled to the line
// the window's font draws, and scrolled where the screen is smaller.

#include "ui/win32/way_back_window.h"

#include "ui/win32/controls.h"
#include "ui/win32/text.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>

namespace velmora::win32 {
namespace {

// The column: a label, a field, its error beside it; group boxes inset.
constexpr int kWidth = 640;
constexpr int kGroupLeft = 8, kGroupWidth = kWidth - 2 * kGroupLeft;
constexpr int kInner = 16, kInnerWidth = kWidth - 2 * kInner;
constexpr int kFieldLeft = 218, kFieldWidth = 180;
constexpr int kErrorLeft = kFieldLeft + kFieldWidth + 8, kErrorWidth = kWidth - kInner - kErrorLeft;
constexpr int kRow = 28, kEdit = 21, kButton = 23, kLine = 13;
constexpr int kBandColumns[] = {90, 60, 120, 120, 200};
constexpr int kLogColumns[] = {160, 70, 50, 60, 90, 90, 300};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLabel = kChild | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DWORD kWords = kChild | SS_LEFT | SS_NOPREFIX; // wraps; no shortcut in a note
constexpr DWORD kEditStyle = kChild | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kList = kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
constexpr DWORD kDropDown = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

template <std::size_t N> void AddColumns(HWND list, const char *const (&captions)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::wstring caption = Wide(captions[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 60;
    column.pszText = const_cast<wchar_t *>(caption.c_str());
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
}

} // namespace

HWND TWayBack::Add(const wchar_t *windowClass, const std::string &text, DWORD style, int left, int top, int width,
                   int height, const char *name, DWORD extended) {
  HWND handle = CreateWindowExW(extended, windowClass, Wide(text).c_str(), style, 0, 0, 0, 0, window_, nullptr,
                                instance_, nullptr);
  form_.Add(handle, left, top, width, height);
  // A caption is drawn again at each scale; a field's text is the user's.
  if (!text.empty() && std::wstring_view(windowClass) != L"EDIT")
    captions_[handle] = Wide(text);
  if (name != nullptr)
    named_[name] = handle;
  return handle;
}

void TWayBack::AddTooltip(HWND control, const std::string &text) {
  std::wstring wide = Wide(text);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = wide.data(); // the tooltip keeps a copy
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Created in the description's order, which is the order of Tab: a label
// just before its field, so that its shortcut reaches the field.
void TWayBack::CreateControls() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             instance_, nullptr);
  named_["tooltip"] = tooltip_;
  int top = AddLogPart(8);
  top = AddContestPart(top);
  top = AddHeaderPart(top);
  form_.SetContent(kWidth, AddResultPart(top));
  // The arrows follow their field.
  form_.SetAfterPlacing([this] {
    SendMessageW(named_.at("multiplierArrows"), UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control("multiplier")), 0);
  });
}

int TWayBack::AddLogPart(int top) {
  Add(L"BUTTON", form::kLogGroup, kChild | BS_GROUPBOX, kGroupLeft, top, kGroupWidth, 78);
  Add(L"STATIC", form::kFileLabel, kChild | SS_LEFTNOWORDWRAP, kInner, top + 22, 40, kLine);
  Add(L"EDIT", "", kEditStyle, 60, top + 18, 440, kEdit, "path", WS_EX_CLIENTEDGE);
  Add(L"BUTTON", form::kBrowseLog, kPush, 508, top + 17, 116, kButton, "browse");
  Add(L"STATIC", "", kWords, kInner, top + 44, kInnerWidth, 2 * kLine, "logError");
  return top + 86;
}

int TWayBack::AddContestPart(int top) {
  Add(L"BUTTON", form::kSummaryGroup, kChild | BS_GROUPBOX, kGroupLeft, top, kGroupWidth, 240);
  Add(L"STATIC", "", kWords, kInner, top + 20, kInnerWidth, kLine, "logName");
  AddColumns(Add(WC_LISTVIEWW, "", kList, kInner, top + 38, kInnerWidth, 100, "bands", WS_EX_CLIENTEDGE),
             form::kBandColumns);
  Add(L"STATIC", form::kContestLabel, kChild | SS_LEFTNOWORDWRAP, kInner, top + 150, 90, kLine);
  Add(WC_COMBOBOXW, "", kDropDown, 110, top + 146, kWidth - kInner - 110, 12 * kEdit, "contest");
  const struct {
    const char *label, *hint, *name, *error;
  } moments[] = {{form::kFromLabel, form::kFromHint, "from", "fromError"},
                 {form::kToLabel, form::kToHint, "to", "toError"}};
  int row = top + 176;
  for (const auto &moment : moments) {
    Add(L"STATIC", moment.label, kChild | SS_LEFTNOWORDWRAP, kInner, row + 4, 90, kLine);
    AddTooltip(Add(L"EDIT", "", kEditStyle, 110, row, 150, kEdit, moment.name, WS_EX_CLIENTEDGE), moment.hint);
    Add(L"STATIC", "", kWords, 268, row, kWidth - kInner - 268, 2 * kLine, moment.error);
    row += kRow;
  }
  Add(L"BUTTON", form::kFillFromEdiLog, kPush, kGroupLeft, top + 248, 150, kButton, "fill");
  Add(L"BUTTON", form::kForgetDetails, kPush, kGroupLeft + 158, top + 248, 130, kButton, "forget");
  return top + 280;
}

int TWayBack::AddHeaderPart(int top) {
  for (const form::HeaderGroup &group : form::kHeaderGroups) {
    const int height = 22 + static_cast<int>(group.fields.size()) * kRow;
    Add(L"BUTTON", group.caption, kChild | BS_GROUPBOX, kGroupLeft, top, kGroupWidth, height);
    int row = top + 20;
    for (const form::HeaderField &described : group.fields) {
      const std::string key = described.key;
      Field field;
      field.label = Add(L"STATIC", described.label, kLabel, kInner, row + 4, kFieldLeft - kInner - 4, kLine);
      field.input = Add(L"EDIT", "", kEditStyle, kFieldLeft, row, kFieldWidth, kEdit, ("field-" + key).c_str(),
                        WS_EX_CLIENTEDGE);
      AddTooltip(field.input, form::FieldHint(described));
      field.error = Add(L"STATIC", "", kWords, kErrorLeft, row, kErrorWidth, 2 * kLine, ("error-" + key).c_str());
      if (key == "PSect") // no check of its own: the warning takes the error's place
        Add(L"STATIC", form::kSectionWarning, kWords, kErrorLeft, row, kErrorWidth, 2 * kLine, "sectionWarning");
      fields_[key] = field;
      row += kRow;
    }
    top += height + 8;
  }
  Add(L"BUTTON", form::kMoreGroup, kChild | BS_GROUPBOX, kGroupLeft, top, kGroupWidth, 140);
  Add(L"STATIC", form::kRemarksLabel, kLabel, kInner, top + 24, 160, kLine);
  AddTooltip(Add(L"EDIT", "", kEditStyle | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL, kFieldLeft,
                 top + 20, kWidth - kInner - kFieldLeft, 52, "remarks", WS_EX_CLIENTEDGE),
             form::kRemarksHint);
  Add(L"STATIC", form::kScoringLabel, kLabel, kInner, top + 82, 160, kLine);
  HWND scoring = Add(WC_COMBOBOXW, "", kDropDown, kFieldLeft, top + 78, 300, 6 * kEdit, "scoring");
  for (const form::ScoringChoice &choice : form::kScoringChoices)
    SendMessageW(scoring, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(choice.text).c_str()));
  SendMessageW(scoring, CB_SETCURSEL, 0, 0);
  AddTooltip(scoring, form::kScoringHint);
  Add(L"STATIC", form::kMultiplierLabel, kLabel, kInner, top + 110, 160, kLine);
  HWND multiplier = Add(L"EDIT", "1", kEditStyle | ES_NUMBER, kFieldLeft, top + 106, 70, kEdit, "multiplier",
                        WS_EX_CLIENTEDGE);
  SendMessageW(multiplier, EM_SETLIMITTEXT, 4, 0);
  AddTooltip(multiplier, form::kMultiplierHint);
  HWND arrows = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                kChild | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0,
                                0, 0, window_, nullptr, instance_, nullptr);
  named_["multiplierArrows"] = arrows;
  SendMessageW(arrows, UDM_SETRANGE32, 1, form::kMultiplierMost);
  Add(L"STATIC", "", kWords, kErrorLeft, top + 106, kErrorWidth, 2 * kLine, "multiplierError");
  return top + 148;
}

int TWayBack::AddResultPart(int top) {
  Add(L"BUTTON", form::kWriteMnemonic, kPush, kGroupLeft, top, 150, 25, "write");
  Add(L"STATIC", "", kWords, kGroupLeft + 158, top, kWidth - kGroupLeft * 2 - 158, 3 * kLine, "status");
  top += 48;
  Add(L"BUTTON", form::kLogsGroup, kChild | BS_GROUPBOX, kGroupLeft, top, kGroupWidth, 226);
  Add(L"STATIC", "", kWords, kInner, top + 20, kInnerWidth, 4 * kLine, "notes");
  AddColumns(Add(WC_LISTVIEWW, "", kList, kInner, top + 76, kInnerWidth, 110, "logs", WS_EX_CLIENTEDGE),
             form::kLogColumns);
  Add(L"BUTTON", form::kOpenFolder, kPush, kInner, top + 194, 110, kButton, "openFolder");
  Add(L"BUTTON", form::kShowTheLog, kPush, kInner + 118, top + 194, 110, kButton, "showLog");
  return top + 234;
}

// The font and the columns at the window's scale, then the size: the whole
// column where the screen has room, scroll bars where it has not.
void TWayBack::FitWindow(const RECT *suggested) {
  font_.Reset(MakeWindowFont(dpi_, lineHeight_));
  form_.SetLine(lineHeight_);
  for (HWND child : form_.Children())
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  for (const auto &[handle, caption] : captions_)
    SetWindowTextW(handle, Drawable(font_.get(), caption).c_str());
  SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scaled(400));
  for (std::size_t i = 0; i < std::size(kBandColumns); ++i)
    SendMessageW(Control("bands"), LVM_SETCOLUMNWIDTH, i, Scaled(kBandColumns[i]));
  for (std::size_t i = 0; i < std::size(kLogColumns); ++i)
    SendMessageW(Control("logs"), LVM_SETCOLUMNWIDTH, i, Scaled(kLogColumns[i]));
  form_.Fit(suggested);
}

void TWayBack::OnDpiChanged(int dpi, const RECT &suggested) {
  dpi_ = dpi;
  FitWindow(&suggested);
}

HWND TWayBack::Control(const std::string &name) const {
  const auto found = named_.find(name);
  return found == named_.end() ? nullptr : found->second;
}

} // namespace velmora::win32
