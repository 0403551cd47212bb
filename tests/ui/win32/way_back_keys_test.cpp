// The way back's Win32 window by the keyboard alone, at every scale, and
// opened from the main window.
#include "tests/ui/win32/way_back_driver.h"

#include <shlobj.h>

#include <cwchar>

namespace velmora::win32 {
namespace {

// Keyboard only: Tab visits the header in the description's order, Enter writes, Escape closes.
TEST_F(Win32WayBackTest, TheKeyboardIsEnough) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  WayBack window;
  window.Show();
  window.OpenLog(log.wstring());
  SetFocus(window.Control("path"));
  std::vector<std::string> visited;
  for (int i = 0; i < 80 && GetFocus() != window.Control("remarks"); ++i) {
    window.Key(VK_TAB);
    for (const std::string &key : form::HeaderKeys()) {
      if (GetFocus() == window.Control("field-" + key))
        visited.push_back(key);
    }
  }
  EXPECT_EQ(visited, form::HeaderKeys());
  window.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), window.Control("scoring")) << "Tab leaves the remarks";
  window.Key(VK_TAB, true);
  window.Key(VK_TAB, true);
  EXPECT_EQ(GetFocus(), window.Control("field-SAntH.sea"));
  // Shift+Tab: the same order backwards; every field it reaches is in sight.
  std::vector<std::string> back{"SAntH.sea"};
  RECT client;
  GetClientRect(window.Handle(), &client);
  while (GetFocus() != window.Control("field-TName")) {
    window.Key(VK_TAB, true);
    for (const std::string &key : form::HeaderKeys()) {
      if (GetFocus() != window.Control("field-" + key))
        continue;
      back.insert(back.begin(), key);
      RECT place;
      GetWindowRect(GetFocus(), &place);
      MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&place), 2);
      EXPECT_TRUE(place.top >= 0 && place.bottom <= client.bottom) << key;
    }
  }
  EXPECT_EQ(back, form::HeaderKeys());
  while (GetFocus() != window.Control("field-PSect"))
    window.Key(VK_TAB);
  for (const wchar_t c : std::wstring(L"MULTI"))
    SendMessageW(GetFocus(), WM_CHAR, c, 1);
  window.Key(VK_RETURN);
  EXPECT_EQ(Written(dir.path()), CliLogs(log, With(kContestPeriod, {"--set", "PSect=MULTI"})));
  window.Key(VK_ESCAPE);
  EXPECT_FALSE(window.IsOpen());
}

// The window is its table: every control by its name, and Tab visits those
// that take the focus in the table's order, round to the first again.
TEST_F(Win32WayBackTest, TabFollowsTheTable) {
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  WayBack window;
  window.Show();
  window.OpenLog(log.wstring());
  std::vector<HWND> expected;
  for (const form::Element &element : form::kWayBackElements) {
    std::vector<std::string> names{element.name};
    if (element.kind == form::ElementKind::Header) {
      names.clear();
      for (const std::string &key : form::HeaderKeys())
        names.push_back(form::FieldName(key));
    }
    for (const std::string &name : names) {
      HWND control = window.Control(name);
      ASSERT_NE(control, nullptr) << name;
      const auto style = GetWindowLongPtrW(control, GWL_STYLE);
      if ((style & WS_TABSTOP) && IsWindowEnabled(control) && IsWindowVisible(control))
        expected.push_back(control);
    }
  }
  SetFocus(expected.front());
  std::vector<HWND> visited{GetFocus()};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    window.Key(VK_TAB);
    visited.push_back(GetFocus());
  }
  expected.push_back(expected.front());
  EXPECT_EQ(visited, expected);
}

// At every scale the font and the controls grow together, the window stays
// on its screen, and it scrolls where the screen is smaller than it.
TEST_F(Win32WayBackTest, ScalesAndStaysOnTheScreen) {
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    WayBack window(dpi);
    const auto scaled = [&](int pixels) { return MulDiv(pixels, window.LineHeight(), 13); };
    RECT place, frame;
    GetWindowRect(window.Control("field-PCall"), &place);
    EXPECT_EQ(place.bottom - place.top, scaled(21));
    EXPECT_EQ(place.right - place.left, scaled(180));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window.Control("field-PCall"), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, dpi, 72));
    GetWindowRect(window.Handle(), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcWork;
    EXPECT_TRUE(frame.left >= area.left && frame.top >= area.top && frame.right <= area.right &&
                frame.bottom <= area.bottom);
    // The last control can be scrolled into sight.
    SendMessageW(window.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    RECT client, last;
    GetClientRect(window.Handle(), &client);
    GetWindowRect(window.Control("showLog"), &last);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&last), 2);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GE(last.top, 0);
  }
  WayBack moved(96);
  moved.Type("multiplier", "3");
  RECT suggested;
  GetWindowRect(moved.Handle(), &suggested);
  SendMessageW(moved.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(moved.Text("multiplier"), L"3") << "a new scale keeps what was typed";
  RECT place;
  GetWindowRect(moved.Control("field-PCall"), &place);
  EXPECT_EQ(place.bottom - place.top, MulDiv(21, moved.LineHeight(), 13));
  EXPECT_GT(moved.LineHeight(), 13);
}

// The system's question box, answered with a key from inside its own loop.
WPARAM answerKey = 0;
std::wstring asked;
BOOL CALLBACK AnswerQuestion(HWND box, LPARAM) {
  wchar_t className[16] = {}, text[512] = {};
  GetClassNameW(box, className, 16);
  if (wcscmp(className, L"#32770") != 0 || !IsWindowVisible(box))
    return TRUE;
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  asked = text;
  PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, answerKey, 1);
  return FALSE;
}
void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
  if (asked.empty())
    EnumThreadWindows(GetCurrentThreadId(), AnswerQuestion, 0);
}

// Forget asks in the system's box: Escape says No, Enter Yes; the focus
// comes back to the button either way.
TEST_F(Win32WayBackTest, ForgetAsksAndTheFocusComesBack) {
  WayBack window(96, true);
  window.Show();
  window.Type("field-RName", "Jane Example");
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key);
    SetFocus(window.Control("forget"));
    asked.clear();
    answerKey = key;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Answer);
    window.Key(VK_RETURN);
    KillTimer(nullptr, timer);
    EXPECT_EQ(Utf8(asked), form::kForgetQuestion);
    EXPECT_EQ(GetFocus(), window.Control("forget"));
    EXPECT_EQ(window.Text("field-RName"), key == VK_ESCAPE ? L"Jane Example" : L"");
  }
}

// The main window's way in: its button, and a dropped ADIF log.
TEST_F(Win32WayBackTest, TheMainWindowOpensIt) {
  TForm1 main(GetModuleHandleW(nullptr), 96);
  SendMessageW(main.Control("Button5"), BM_CLICK, 0, 0);
  ASSERT_NE(main.WayBack(), nullptr);
  EXPECT_TRUE(IsWindowVisible(main.WayBack()->Handle()));
  const std::wstring title = WindowText(main.WayBack()->Handle());
  EXPECT_TRUE(title == Wide(form::kWayBackTitle) || title == L"VELMORA: ADIF -> EDI") << Utf8(title);
  const fs::path log = dir.Write("contest.adi", Contest("20260606"));
  const std::wstring path = log.wstring();
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t));
  auto *files = static_cast<DROPFILES *>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  path.copy(reinterpret_cast<wchar_t *>(files + 1), path.size());
  GlobalUnlock(drop);
  SendMessageW(main.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  EXPECT_EQ(WindowText(main.Control("Edit1")), L"") << "an ADIF log is not the designed run's source";
  EXPECT_EQ(SendMessageW(main.WayBack()->Control("bands"), LVM_GETITEMCOUNT, 0, 0), 2);
}

} // namespace
} // namespace velmora::win32
