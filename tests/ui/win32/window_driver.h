#ifndef VELMORA_TESTS_UI_WIN32_WINDOW_DRIVER_H
#define VELMORA_TESTS_UI_WIN32_WINDOW_DRIVER_H

// The real Win32 window, created hidden and driven by messages (under Wine,
// its null graphics driver: no X server).
#include "ui/win32/main_window.h"
#include "ui/win32/settings.h"

#include "conversion/adif/contest_id.h"
#include "tests/support/test_support.h"

#include <commctrl.h>
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#include <shlobj.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::win32 {

using test::ReadFile;
using test::SampleLog;
using test::TempDir;

const std::string kQso = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";

struct SeenBox {
  std::wstring caption;
  UINT icon;
  std::wstring text;
  bool progressShown;
};

// The designed controls and the buttons of the way back and the check.
inline std::vector<form::Control> AllControls() {
  std::vector<form::Control> all(form::kControls.begin(), form::kControls.end());
  for (const form::Control *way : form::kOtherWays)
    all.push_back(*way);
  return all;
}
// Tab's order: the designed one, then those buttons.
inline std::vector<const char *> TabOrder() {
  std::vector<const char *> order(form::kTabOrder.begin(), form::kTabOrder.end());
  for (const form::Control *way : form::kOtherWays)
    order.push_back(way->name);
  return order;
}

inline HWND ProgressBar(HWND window) { return FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr); }

// The window with its boxes recorded instead of shown.
class Window : public TForm1 {
public:
  // realBoxes: the system's message boxes, as the program shows them.
  explicit Window(int dpi = 96, bool realBoxes = false) : TForm1(GetModuleHandleW(nullptr), dpi) {
    if (realBoxes)
      return;
    SetBoxShower([this](const std::wstring &caption, UINT icon, const std::wstring &text) {
      boxes.push_back({caption, icon, text, ProgressBar(Handle()) != nullptr});
    });
  }
  // Every position as the real bar took it, and whether it was in sight.
  void SetProgressPosition(std::int32_t position) override {
    TForm1::SetProgressPosition(position);
    HWND bar = ProgressBar(Handle());
    positions.push_back(bar ? static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)) : -1);
    if (onPosition)
      onPosition(position);
  }
  std::function<void(std::int32_t)> onPosition;

  void Key(HWND target, WPARAM key, bool shift = false) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    for (const UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      MSG queued{target, message, key, 1, 0, {0, 0}};
      HandleQueued(queued);
    }
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
  }
  void Click(const char *name) { SendMessageW(Control(name), BM_CLICK, 0, 0); }
  void SetText(const char *name, const std::wstring &text) {
    SetWindowTextW(Control(name), text.c_str());
  }
  std::wstring Text(const char *name) {
    wchar_t text[512] = {};
    GetWindowTextW(Control(name), text, 512);
    return text;
  }
  std::string FocusName() {
    for (const auto &control : AllControls()) {
      if (Control(control.name) == GetFocus())
        return control.name;
    }
    return "(none)";
  }

  std::vector<SeenBox> boxes;
  std::vector<int> positions;
};

class Win32WindowTest : public ::testing::Test {
protected:
  // Every window starts as on its first start: nothing stored.
  Win32WindowTest() { RegDeleteTreeW(HKEY_CURRENT_USER, RegistryKey().c_str()); }
  ~Win32WindowTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, RegistryKey().c_str()); }
  // The window under test is shown (to nobody, under the null driver), so
  // that it can have the focus.
  void Show(Window &window) {
    ShowWindow(window.Handle(), SW_SHOW);
    SetForegroundWindow(window.Handle());
    SetFocus(window.Control("Edit1"));
  }
  TempDir dir;
};

// What the shell hands over for dropped files: a DROPFILES block with a
// double-NUL list.
inline HGLOBAL Dropped(const std::vector<std::wstring> &paths) {
  std::wstring files;
  for (const auto &path : paths)
    files += path + L'\0';
  files += L'\0';
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + files.size() * sizeof(wchar_t));
  auto *drop = static_cast<DROPFILES *>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(drop + 1, files.data(), files.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

} // namespace velmora::win32

#endif
