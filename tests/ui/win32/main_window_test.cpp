// The real Win32 window, created hidden and driven by messages (under Wine,
// its null graphics driver: no X server).
#include "ui/win32/main_window.h"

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
namespace {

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

// The designed controls and the way back's button.
std::vector<form::Control> AllControls() {
  std::vector<form::Control> all(form::kControls.begin(), form::kControls.end());
  all.push_back(form::kWayBackButton);
  return all;
}
// Tab's order: the designed one, then the way back's button.
std::vector<const char *> TabOrder() {
  std::vector<const char *> order(form::kTabOrder.begin(), form::kTabOrder.end());
  order.push_back(form::kWayBackButton.name);
  return order;
}

HWND ProgressBar(HWND window) { return FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr); }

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
  Win32WindowTest() { RegDeleteTreeW(HKEY_CURRENT_USER, form::kRegistryKey); }
  ~Win32WindowTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, form::kRegistryKey); }
  // The window under test is shown (to nobody, under the null driver), so
  // that it can have the focus.
  void Show(Window &window) {
    ShowWindow(window.Handle(), SW_SHOW);
    SetForegroundWindow(window.Handle());
    SetFocus(window.Control("Edit1"));
  }
  TempDir dir;
};

// The layout at every DPI, scaled by the text line the window's font draws.
TEST_F(Win32WindowTest, ControlsFollowTheFormAtEveryDpi) {
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    Window window(dpi);
    // 13 pixels for MS Sans Serif at 96 DPI; a substitute face draws its own.
    const int line = window.LineHeight();
    const auto scaled = [line](int pixels) { return MulDiv(pixels, line, 13); };
    RECT client;
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, scaled(479));
    EXPECT_EQ(client.bottom, scaled(240 + 34)) << "the way back's row below the designed ones";
    // The designed place where the whole window fits on the screen; else
    // wholly on the screen.
    RECT frame;
    GetWindowRect(window.Handle(), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcWork;
    if (303 + frame.right - frame.left <= area.right && 208 + frame.bottom - frame.top <= area.bottom) {
      EXPECT_EQ(frame.left, 303);
      EXPECT_EQ(frame.top, 208);
    } else {
      EXPECT_TRUE(frame.left >= area.left && frame.top >= area.top &&
                  frame.right <= area.right && frame.bottom <= area.bottom);
    }
    wchar_t caption[64];
    GetWindowTextW(window.Handle(), caption, 64);
    EXPECT_STREQ(caption, L"VELMORA (ADIF)");
    const LONG style = GetWindowLongW(window.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "fixed size";
    EXPECT_FALSE(IsWindowVisible(window.Handle())) << "created hidden";

    for (const auto &control : AllControls()) {
      SCOPED_TRACE(control.name);
      HWND handle = window.Control(control.name);
      ASSERT_NE(handle, nullptr);
      RECT place;
      GetWindowRect(handle, &place);
      MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&place), 2);
      const form::Rect expected = form::WindowPlace(control);
      EXPECT_EQ(place.left, scaled(expected.left));
      EXPECT_EQ(place.top, scaled(expected.top));
      // Labels and check boxes are sized to their captions (CaptionsFit); a
      // closed drop-down is as high as its font makes it.
      if (control.kind != form::ControlKind::Label && control.kind != form::ControlKind::DropDown) {
        EXPECT_GE(place.right - place.left, scaled(expected.width));
        EXPECT_EQ(place.bottom - place.top, scaled(expected.height));
      }
      if (control.kind != form::ControlKind::Label && control.kind != form::ControlKind::CheckBox) {
        EXPECT_EQ(place.right - place.left, scaled(expected.width));
      }
      if (control.kind != form::ControlKind::DropDown) {
        // The arrow where the face has one.
        const auto font = reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0));
        EXPECT_EQ(window.Text(control.name), Drawable(font, Wide(control.text)));
      }
      wchar_t className[32];
      GetClassNameW(handle, className, 32);
      const LONG controlStyle = GetWindowLongW(handle, GWL_STYLE);
      switch (control.kind) {
      case form::ControlKind::Label:
        EXPECT_EQ(_wcsicmp(className, L"Static"), 0);
        EXPECT_TRUE(controlStyle & SS_NOPREFIX);
        EXPECT_EQ(controlStyle & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
        break;
      case form::ControlKind::Edit:
        EXPECT_EQ(_wcsicmp(className, L"Edit"), 0);
        break;
      case form::ControlKind::Button:
        EXPECT_EQ(controlStyle & BS_TYPEMASK, BS_PUSHBUTTON) << "no default button";
        break;
      case form::ControlKind::GroupBox:
        EXPECT_EQ(controlStyle & BS_TYPEMASK, BS_GROUPBOX);
        break;
      case form::ControlKind::CheckBox:
        EXPECT_EQ(controlStyle & BS_TYPEMASK, BS_AUTOCHECKBOX);
        EXPECT_EQ(SendMessageW(handle, BM_GETCHECK, 0, 0), BST_CHECKED);
        break;
      case form::ControlKind::DropDown:
        EXPECT_EQ(_wcsicmp(className, L"ComboBox"), 0);
        EXPECT_EQ(controlStyle & 3, CBS_DROPDOWNLIST);
        EXPECT_EQ(SendMessageW(handle, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(window.Text(control.name), L"DX4WIN");
        // As high as the text fields beside it, as far as its font lets it (a
        // substitute face may need a pixel or two more).
        EXPECT_NEAR(place.bottom - place.top, scaled(expected.height), scaled(2));
        break;
      }
      // MS Sans Serif at 8 points.
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)), sizeof font,
                 &font);
      EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
      EXPECT_EQ(font.lfHeight, -MulDiv(8, dpi, 72));
    }
    EXPECT_EQ(SendMessageW(window.Control("Edit2"), EM_GETLIMITTEXT, 0, 0), 40);
    EXPECT_EQ(SendMessageW(window.Control("Edit3"), EM_GETLIMITTEXT, 0, 0), 40);
    EXPECT_FALSE(IsWindowEnabled(window.Control("Edit3"))) << "DX4WIN writes no contest id";
    EXPECT_NE(GetClassLongPtrW(window.Handle(), GCLP_HICON), 0u) << "the program's own icon";
    EXPECT_EQ(ProgressBar(window.Handle()), nullptr);
    EXPECT_EQ(window.FocusName(), "Edit1");
  }
}

// What the shell hands over for dropped files: a DROPFILES block with a
// double-NUL list.
HGLOBAL Dropped(const std::vector<std::wstring> &paths) {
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

// A caption's size in the control's own font, as the screen draws it.
SIZE Measured(HWND control, const std::wstring &caption) {
  HDC screen = GetDC(control);
  HGDIOBJ old = SelectObject(screen, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  size.cy = metrics.tmHeight;
  SelectObject(screen, old);
  ReleaseDC(control, screen);
  return size;
}

// Text and controls grow alike at every scale: the caption's text height, in
// the control's own font, against the control's height is the same within
// 10 % at 96, 120, 144 and 192 DPI (the text was once only 1.45 times as
// high at 192 DPI where the controls were twice as high).
TEST_F(Win32WindowTest, TextAndControlsScaleAlike) {
  std::map<std::string, double> atDesign;
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    Window window(dpi);
    for (const auto &control : form::kControls) {
      if (control.kind == form::ControlKind::GroupBox || control.kind == form::ControlKind::Label)
        continue; // a group box's frame, a label's size: their own rules
      SCOPED_TRACE(control.name);
      HWND handle = window.Control(control.name);
      RECT place;
      GetWindowRect(handle, &place);
      const double ratio = static_cast<double>(Measured(handle, L"Ag").cy) /
                           static_cast<double>(place.bottom - place.top);
      if (dpi == 96) {
        atDesign[control.name] = ratio;
      } else {
        EXPECT_NEAR(ratio, atDesign[control.name], 0.1 * atDesign[control.name]);
      }
    }
  }
}

// Whatever face the system draws "MS Sans Serif" with (the bitmap font, or a
// substitute where it is missing), every caption shows whole on one line.
// Moved to a screen of another scale, the window scales again: the font for
// the new DPI, every control by its text line, the window at the place
// Windows suggests.
TEST_F(Win32WindowTest, ScalesAgainOnAScreenOfAnotherDpi) {
  Window window(96);
  Window reference(192);
  RECT suggested{40, 30, 40 + 900, 30 + 500};
  SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(window.Dpi(), 192);
  EXPECT_EQ(window.LineHeight(), reference.LineHeight());
  RECT frame, expected;
  GetWindowRect(window.Handle(), &frame);
  GetWindowRect(reference.Handle(), &expected);
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.top, 30);
  EXPECT_EQ(frame.right - frame.left, expected.right - expected.left);
  EXPECT_EQ(frame.bottom - frame.top, expected.bottom - expected.top);
  for (const auto &control : form::kControls) {
    SCOPED_TRACE(control.name);
    RECT place, wanted;
    GetWindowRect(window.Control(control.name), &place);
    GetWindowRect(reference.Control(control.name), &wanted);
    EXPECT_EQ(place.right - place.left, wanted.right - wanted.left);
    EXPECT_EQ(place.bottom - place.top, wanted.bottom - wanted.top);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window.Control(control.name), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(8, 192, 72));
  }
}

TEST_F(Win32WindowTest, CaptionsFitWhateverTheFont) {
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    Window window(dpi);
    const int line = window.LineHeight();
    const auto scaled = [line](int pixels) { return MulDiv(pixels, line, 13); };
    for (const auto &control : form::kControls) {
      SCOPED_TRACE(control.name);
      HWND handle = window.Control(control.name);
      RECT place;
      GetWindowRect(handle, &place);
      const SIZE caption = Measured(handle, Wide(control.text));
      if (control.kind == form::ControlKind::Label) {
        EXPECT_EQ(place.right - place.left, caption.cx);
        EXPECT_EQ(place.bottom - place.top, caption.cy);
      } else if (control.kind == form::ControlKind::CheckBox) {
        const int width = place.right - place.left;
        EXPECT_GE(width, scaled(13 + 5) + caption.cx) << "box, gap and caption fit";
        EXPECT_TRUE(width == scaled(form::Find(control.name)->width) ||
                    width == scaled(13 + 5) + caption.cx)
            << "widened only as far as the caption needs: " << width;
      }
    }
  }
  // Which face this prefix draws, for the log.
  Window window;
  HDC screen = GetDC(window.Control("Label1"));
  SelectObject(screen, reinterpret_cast<HFONT>(SendMessageW(window.Control("Label1"), WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(screen, LF_FACESIZE, face);
  ReleaseDC(window.Control("Label1"), screen);
  const SIZE label1 = Measured(window.Control("Label1"), L"Source file");
  std::wcout << L"MS Sans Serif is drawn as " << face << L"; \"Source file\" is " << label1.cx
             << L" x " << label1.cy << L" px\n";
}

TEST_F(Win32WindowTest, TabOrderWrapsBothWays) {
  Window window;
  Show(window);
  ASSERT_EQ(window.FocusName(), "Edit1");
  // Edit3 takes input only while ADIF 3 is chosen; then it is the last stop.
  for (const bool adif3 : {false, true}) {
    SCOPED_TRACE(adif3);
    if (adif3) {
      SetFocus(window.Control("ComboBox1"));
      window.Key(GetFocus(), VK_DOWN);
      SetFocus(window.Control("Edit1"));
    }
    std::vector<const char *> order = TabOrder();
    ASSERT_STREQ(form::kTabOrder.back(), "Edit3");
    if (!adif3)
      order.erase(order.end() - 2);
    std::vector<std::string> seen, expected;
    for (std::size_t i = 1; i <= order.size(); ++i) {
      window.Key(GetFocus(), VK_TAB);
      seen.push_back(window.FocusName());
      expected.push_back(order[i % order.size()]);
    }
    EXPECT_EQ(seen, expected);
    seen.clear();
    expected.clear();
    for (std::size_t i = order.size(); i-- > 0;) {
      window.Key(GetFocus(), VK_TAB, true);
      seen.push_back(window.FocusName());
      expected.push_back(order[i]);
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(Win32WindowTest, EnterAndSpacePressOnlyTheFocusedButton) {
  const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  const std::string output = dir / "log_new.adi";
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(source));
  for (const char *name : {"Edit1", "Edit2", "CheckBox1", "CheckBox7"}) {
    SCOPED_TRACE(name);
    SetFocus(window.Control(name));
    window.Key(GetFocus(), VK_RETURN);
    window.Key(GetFocus(), VK_ESCAPE);
    window.ProcessPendingEvents();
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_TRUE(IsWindow(window.Handle())) << "Escape closes nothing";
  }
  EXPECT_EQ(SendMessageW(window.Control("CheckBox1"), BM_GETCHECK, 0, 0), BST_CHECKED);
  // Space on a check box switches it, as a user expects.
  SetFocus(window.Control("CheckBox1"));
  window.Key(GetFocus(), VK_SPACE);
  EXPECT_EQ(SendMessageW(window.Control("CheckBox1"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  for (const WPARAM key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    std::filesystem::remove(output);
    window.boxes.clear();
    SetFocus(window.Control("Button1"));
    window.Key(GetFocus(), key);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, L"Information");
    EXPECT_TRUE(std::filesystem::exists(output));
  }
  // Enter on Info shows the Info text, not a run.
  window.boxes.clear();
  SetFocus(window.Control("Button2"));
  window.Key(GetFocus(), VK_RETURN);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, Wide(form::InfoText()));
}

TEST_F(Win32WindowTest, Edit2RefusesTheFortyFirstCharacter) {
  Window window;
  for (int i = 0; i < 41; ++i)
    SendMessageW(window.Control("Edit2"), WM_CHAR, L'c', 1);
  EXPECT_EQ(window.Text("Edit2"), std::wstring(40, L'c'));
}

TEST_F(Win32WindowTest, BrowseKeepsTheLastChosenFile) {
  const auto chosen = Wide(dir.Write("chosen.edi", "x"));
  Window window;
  struct Offer {
    std::wstring filter, file;
    DWORD index, flags;
  };
  std::vector<Offer> offers;
  const wchar_t *answer = nullptr; // nullptr: cancel
  window.SetFileDialog([&](OPENFILENAMEW &dialog) {
    std::wstring filter;
    for (const wchar_t *at = dialog.lpstrFilter; *at; at += wcslen(at) + 1)
      filter.append(at).append(L"|");
    offers.push_back({filter, dialog.lpstrFile, dialog.nFilterIndex, dialog.Flags});
    if (answer == nullptr)
      return false;
    wcscpy(dialog.lpstrFile, answer);
    return true;
  });

  // Cancelling before any choice clears the field.
  window.SetText("Edit1", L"typed.edi");
  window.Click("Button4");
  EXPECT_EQ(window.Text("Edit1"), L"");

  answer = chosen.c_str();
  window.Click("Button4");
  EXPECT_EQ(window.Text("Edit1"), chosen);

  // Typing another path, then cancelling (here from a double-click), puts the
  // chosen file back; the dialog offers it again.
  answer = nullptr;
  window.SetText("Edit1", L"other.edi");
  SendMessageW(window.Control("Edit1"), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(window.Text("Edit1"), chosen);

  ASSERT_EQ(offers.size(), 3u);
  for (const auto &offer : offers) {
    EXPECT_EQ(offer.filter, L"All files|*.*|");
    EXPECT_EQ(offer.index, 1u);
    EXPECT_TRUE(offer.flags & OFN_HIDEREADONLY);
    EXPECT_TRUE(offer.flags & OFN_ENABLESIZING);
    EXPECT_FALSE(offer.flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
  }
  EXPECT_EQ(offers[0].file, L"");
  EXPECT_EQ(offers[2].file, chosen);
  EXPECT_TRUE(window.boxes.empty());
}

TEST_F(Win32WindowTest, StartConvertsThroughTheCoreAndShowsEveryOutcome) {
  Window window;
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Error");
  EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(window.boxes[0].text, L"No source file set!");

  // The example log, named beyond ASCII: the same bytes as the converter's.
  const std::string example = ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi");
  const std::string expected = ReadFile(VELMORA_SOURCE_DIR "/examples/cup-expected.adi");
  // (Wide paths here: the test's narrow ones would go through the ANSI code page.)
  const std::filesystem::path source = dir.path() / L"Gr\u00FC\u00DFe.edi";
  std::ofstream(source, std::ios::binary) << example;
  window.SetText("Edit1", source.wstring());
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONINFORMATION));
  const std::filesystem::path output = dir.path() / L"Gr\u00FC\u00DFe_new.adi";
  // The example's QSO marked ERROR is named below the designed text.
  EXPECT_EQ(window.boxes[0].text, L"Number of records: 36\nOutput file: " + output.wstring() +
                                      L"\n\n35 records written\nline 61: no record (marked ERROR)");
  EXPECT_FALSE(window.boxes[0].progressShown);
  std::ifstream written(output, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), expected);
  // The bar advanced with the run, up to its last QSO line.
  ASSERT_FALSE(window.positions.empty());
  EXPECT_EQ(window.positions.front(), 1);
  EXPECT_EQ(window.positions.back(), 36);
  EXPECT_TRUE(std::is_sorted(window.positions.begin(), window.positions.end()));
  EXPECT_EQ(ProgressBar(window.Handle()), nullptr);

  // The plain box shows while the bar does, docked along the bottom edge.
  window.SetText("Edit1", Wide(dir.Write("noband.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso}))));
  RECT bar{};
  window.SetBoxShower([&](const std::wstring &caption, UINT icon, const std::wstring &text) {
    GetWindowRect(ProgressBar(window.Handle()), &bar);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT *>(&bar), 2);
    window.boxes.push_back({caption, icon, text, ProgressBar(window.Handle()) != nullptr});
  });
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"VELMORA");
  EXPECT_EQ(window.boxes[0].icon, 0u);
  EXPECT_EQ(window.boxes[0].text, L"No valid band!");
  EXPECT_TRUE(window.boxes[0].progressShown);
  const int height = GetSystemMetrics(SM_CYVSCROLL);
  RECT client;
  GetClientRect(window.Handle(), &client);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_EQ(bar.top, client.bottom - height);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(ProgressBar(window.Handle()), nullptr);

  // Every check box cleared: the comment is the common comment alone.
  window.SetText("Edit1", Wide(dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}))));
  for (const auto &control : form::kControls) {
    if (control.kind == form::ControlKind::CheckBox)
      window.Click(control.name);
  }
  window.SetText("Edit2", L"Gr\u00FC\u00DFe");
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_TRUE(ReadFile(dir / "good_new.adi")
                  .ends_with("<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M "
                             "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:7>Gr\xC3\xBC\xC3\x9F"
                             "e <EOR>\r\n"));
}

TEST_F(Win32WindowTest, InputDuringARunWaitsAndIsHandledBeforeTheSummary) {
  Window window;
  Show(window);
  window.SetText("Edit1",
                 Wide(dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;2]", {kQso, kQso}))));
  std::wstring duringRun;
  window.onPosition = [&](std::int32_t position) {
    if (position == 1) { // the user types while the run goes on
      PostMessageW(window.Control("Edit2"), WM_CHAR, L'x', 1);
      PostMessageW(window.Control("CheckBox7"), BM_CLICK, 0, 0);
    } else {
      duringRun = window.Text("Edit2");
    }
  };
  std::wstring atSummary;
  LRESULT checkAtSummary = -1;
  window.SetBoxShower([&](const std::wstring &, UINT, const std::wstring &) {
    atSummary = window.Text("Edit2");
    checkAtSummary = SendMessageW(window.Control("CheckBox7"), BM_GETCHECK, 0, 0);
  });
  window.Click("Button1");
  EXPECT_EQ(duringRun, L"") << "the run handles no input";
  EXPECT_EQ(atSummary, L"x") << "waiting input is handled before the summary box";
  EXPECT_EQ(checkAtSummary, BST_UNCHECKED);
}

TEST_F(Win32WindowTest, FailuresShowTheApplicationErrorBoxAndTheWindowStaysUsable) {
  Window window;
  const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  window.SetText("Edit1", Wide(source));
  // A folder where the output should be: the message names it.
  std::filesystem::create_directory(dir / "log_new.adi");
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"VELMORA");
  EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(window.boxes[0].text,
            L"Cannot write \"" + Wide(dir / "log_new.adi") + L"\": File access denied.");
  EXPECT_FALSE(window.boxes[0].progressShown);
  EXPECT_EQ(ProgressBar(window.Handle()), nullptr);

  std::filesystem::remove(dir / "log_new.adi");
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
}

// The summary box adds the run's notes below the designed text: an ADIF 3
// run with text transliterated from Windows-1251, and a line marked ERROR.
TEST_F(Win32WindowTest, TheSummaryShowsTheRunsNotes) {
  std::string log = SampleLog("144 MHz", "[QSORecords;2]",
                              {kQso, "030524;1407;QX9ERR;1;59;003;59;004;;KO01AB;12;ERROR;;"});
  log.replace(log.find("PAdr1=Home"), 10, "PAdr1=\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0");
  const auto source = dir.Write("log.edi", log);
  Window window;
  window.SetText("Edit1", Wide(source));
  SendMessageW(window.Control("ComboBox1"), CB_SETCURSEL, 1, 0);
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_EQ(window.boxes[0].text, L"Number of records: 2\nOutput file: " + Wide(dir / "log_new.adi") +
                                      L"\n\n1 record written\nline 10: no record (marked ERROR)\n"
                                      L"1 record with text made printable ASCII\n"
                                      L"text that is not UTF-8 read as windows-1251");
  EXPECT_NE(ReadFile(dir / "log_new.adi").find("<NOTES:14>QTH: g.KAVARNA"), std::string::npos);

  // The next run's box has only its own notes: none.
  SendMessageW(window.Control("ComboBox1"), CB_SETCURSEL, 0, 0);
  test::WriteFile(source, SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, L"Number of records: 1\nOutput file: " + Wide(dir / "log_new.adi"));
}

// While a run is on, a click on Start, Enter on Start, a dropped file and
// the close button change nothing: they wait, as the run lets waiting input
// through before its summary, and find the window taking no command. The
// output is that of a run nobody touched. (10^5 lines: this window records
// every position, which costs Wine a message each; end_to_end.sh presses
// Enter during 10^6.)
TEST_F(Win32WindowTest, ARunTakesNoCommandUntilItHasEnded) {
  std::string log = "[REG1TEST;1]\r\nPCall=QY2XYZ\r\nPWWLo=JO91AB\r\nPBand=144 MHz\r\n"
                    "[QSORecords;100000]\r\n";
  for (int i = 0; i < 100'000; ++i)
    log += "030524;" + std::to_string(1000 + i % 1000) + ";QX" + std::to_string(i % 10) +
           "ABC;1;59;" + std::to_string(i % 1000) + ";59;001;;JO11AB;12;;;;\r\n";
  const auto source = Wide(dir.Write("big.edi", log));
  const auto other = Wide(dir.Write("other.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})));
  std::string untouched;
  for (const bool touched : {false, true}) {
    SCOPED_TRACE(touched ? "touched" : "untouched");
    Window window;
    Show(window);
    window.SetText("Edit1", source);
    HWND start = window.Control("Button1");
    SetFocus(start);
    window.onPosition = [&](std::int32_t position) {
      if (!touched || position != 1)
        return;
      PostMessageW(start, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      PostMessageW(start, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      PostMessageW(start, WM_KEYDOWN, VK_RETURN, 1);
      PostMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(Dropped({other})), 0);
      PostMessageW(window.Handle(), WM_CLOSE, 0, 0);
    };
    window.Click("Button1");
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].text,
              L"Number of records: 100000\nOutput file: " + Wide(dir / "big_new.adi"));
    EXPECT_EQ(window.Text("Edit1"), source);
    EXPECT_TRUE(IsWindow(window.Handle()));
    EXPECT_FALSE(std::filesystem::exists(dir / "other_new.adi"));
    if (touched) {
      EXPECT_TRUE(ReadFile(dir / "big_new.adi") == untouched);
    } else {
      untouched = ReadFile(dir / "big_new.adi");
    }
    // Once the run is over, the window closes, and the program would end.
    HWND handle = window.Handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
}

TEST_F(Win32WindowTest, ADroppedFileGoesIntoEdit1) {
  const auto first = Wide(dir.Write("first.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})));
  const auto second = Wide(dir.Write("second.edi", "x"));
  Window window;
  window.SetText("Edit1", L"typed.edi");
  window.SetText("Edit2", L"Tnx");
  SendMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(Dropped({first, second})),
               0);
  EXPECT_EQ(window.Text("Edit1"), first);
  EXPECT_EQ(window.Text("Edit2"), L"Tnx");
  EXPECT_TRUE(window.boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "first_new.adi"));
}

TEST_F(Win32WindowTest, ProgressBarPictureMatchesEveryPosition) {
  Window window;
  for (const int maximum : {1, 7, 100, 477, 479, 5000}) {
    SCOPED_TRACE(maximum);
    window.ShowProgress();
    HWND bar = ProgressBar(window.Handle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    RECT client;
    GetClientRect(bar, &client);
    const std::int64_t width = client.right;
    window.SetProgressMax(maximum);
    for (int position = 1; position <= maximum; ++position) {
      window.SetProgressPosition(position);
      const std::int64_t shown = SendMessageW(bar, PBM_GETPOS, 0, 0);
      ASSERT_EQ(shown * width / maximum, std::int64_t{position} * width / maximum) << position;
    }
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), maximum);
    window.HideProgress();
    EXPECT_EQ(ProgressBar(window.Handle()), nullptr);
  }
}

// The system's own message box, answered from inside its modal loop.
struct RealBox {
  std::wstring caption, text;
  bool errorIcon = false, informationIcon = false;
  WPARAM key;
  RECT place{};
};
RealBox *answering = nullptr;

BOOL CALLBACK FindIcon(HWND child, LPARAM box) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  auto *seen = reinterpret_cast<RealBox *>(box);
  if (icon != nullptr && icon == LoadIconW(nullptr, IDI_ERROR))
    seen->errorIcon = true;
  if (icon != nullptr && icon == LoadIconW(nullptr, IDI_INFORMATION))
    seen->informationIcon = true;
  return TRUE;
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window))
    return TRUE;
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  answering->caption = text;
  GetWindowRect(window, &answering->place);
  GetDlgItemTextW(window, 0xFFFF, text, 256);
  answering->text = text;
  EnumChildWindows(window, FindIcon, reinterpret_cast<LPARAM>(answering));
  // The key goes where the user's would: to the box's focused button.
  PostMessageW(GetFocus() ? GetFocus() : window, WM_KEYDOWN, answering->key, 1);
  return FALSE;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
  if (answering != nullptr && answering->caption.empty())
    EnumThreadWindows(GetCurrentThreadId(), AnswerBox, 0);
}

TEST_F(Win32WindowTest, TheSystemsBoxesShowAndCloseWithEnterOrEscape) {
  const struct {
    const char *name;
    std::string source;
    WPARAM key;
    const wchar_t *caption;
    std::wstring text;
    bool error;
  } cases[] = {
      {"error box", "", VK_RETURN, L"Error", L"No source file set!", true},
      {"application error box", dir.Write("bad.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})),
       VK_ESCAPE, L"VELMORA",
       L"Cannot write \"" + Wide(dir / "bad_new.adi") + L"\": File access denied.", true},
      {"information box", dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})),
       VK_ESCAPE, L"Information", L"Number of records: 1\nOutput file: " + Wide(dir / "good_new.adi"),
       false},
  };
  std::filesystem::create_directory(dir / "bad_new.adi"); // a folder where its output should be
  TForm1 window(GetModuleHandleW(nullptr), 96);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextW(window.Control("Edit1"), Wide(c.source).c_str());
    RealBox seen;
    seen.key = c.key;
    answering = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Answer);
    SendMessageW(window.Control("Button1"), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    answering = nullptr;
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.errorIcon, c.error);
    EXPECT_EQ(seen.informationIcon, !c.error);
  }
}

// Runs a command with the system's box (or file dialog) answered by key.
RealBox Answered(const std::function<void()> &command, WPARAM key) {
  RealBox seen;
  seen.key = key;
  answering = &seen;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, Answer);
  command();
  KillTimer(nullptr, timer);
  answering = nullptr;
  return seen;
}

// A keyboard user after every box and after the file dialog: the focus is back
// on the control that had it, and keys reach the controls again.
TEST_F(Win32WindowTest, FocusComesBackAfterEveryBox) {
  const std::string good = dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  const struct {
    const char *name;
    std::string source;
    const char *button;
    WPARAM press, close;
    const wchar_t *caption;
  } cases[] = {
      {"summary", good, "Button1", VK_RETURN, VK_RETURN, L"Information"},
      {"error box", "", "Button1", VK_SPACE, VK_ESCAPE, L"Error"},
      {"application error box", // its output's place is taken by a folder
       dir.Write("bad.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso})), "Button1", VK_RETURN,
       VK_RETURN, L"VELMORA"},
      {"plain box", dir.Write("noband.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso})),
       "Button1", VK_RETURN, VK_ESCAPE, L"VELMORA"},
      {"Info", good, "Button2", VK_RETURN, VK_RETURN, L"Information"},
      {"file dialog cancelled", "", "Button4", VK_SPACE, VK_ESCAPE, nullptr},
  };
  std::filesystem::create_directory(dir / "bad_new.adi");
  Window window(96, true);
  Show(window);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    window.SetText("Edit1", Wide(c.source));
    SetFocus(window.Control(c.button));
    const RealBox seen =
        Answered([&] { window.Key(GetFocus(), c.press); }, c.close);
    ASSERT_FALSE(seen.caption.empty()) << "no box was shown";
    if (c.caption != nullptr) {
      EXPECT_EQ(seen.caption, c.caption);
      // Centred on the screen, not over the window.
      const RECT &area = monitor.rcWork;
      EXPECT_NEAR(seen.place.left + seen.place.right, area.left + area.right, 1);
      EXPECT_NEAR(seen.place.top + seen.place.bottom, area.top + area.bottom, 1);
    }
    EXPECT_EQ(GetForegroundWindow(), window.Handle());
    ASSERT_EQ(window.FocusName(), c.button);

    // Tab and Shift+Tab move on from there, Space switches a check box,
    // typed text lands in the field.
    const std::vector<const char *> order = TabOrder();
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](const char *name) { return window.FocusName() == name; });
    const std::size_t from = static_cast<std::size_t>(at - order.begin());
    window.Key(GetFocus(), VK_TAB);
    EXPECT_EQ(window.FocusName(), order[(from + 1) % order.size()]);
    window.Key(GetFocus(), VK_TAB, true);
    EXPECT_EQ(window.FocusName(), c.button);
    while (window.FocusName() != "CheckBox7")
      window.Key(GetFocus(), VK_TAB, true);
    const LRESULT before = SendMessageW(window.Control("CheckBox7"), BM_GETCHECK, 0, 0);
    window.Key(GetFocus(), VK_SPACE);
    EXPECT_NE(SendMessageW(window.Control("CheckBox7"), BM_GETCHECK, 0, 0), before);
    window.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(window.FocusName(), "ComboBox1");
    window.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(window.FocusName(), "Button5");
    window.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(window.FocusName(), "Edit1");
    window.SetText("Edit1", L"");
    for (const wchar_t c : std::wstring(L"ab"))
      SendMessageW(GetFocus(), WM_CHAR, c, 1);
    EXPECT_EQ(window.Text("Edit1"), L"ab");
  }
}

// The format and the contest id come back at the next start (from the
// registry, as the user left them with the keyboard); the switches and the
// comment start as designed; values that are not valid are ignored.
TEST_F(Win32WindowTest, RemembersTheFormatAndTheContestId) {
  {
    Window first;
    Show(first);
    EXPECT_EQ(first.Text("ComboBox1"), L"DX4WIN");
    EXPECT_EQ(first.Text("Edit3"), L"");
    SetFocus(first.Control("ComboBox1"));
    first.Key(GetFocus(), VK_DOWN);
    EXPECT_EQ(first.Text("ComboBox1"), L"ADIF 3 for other logbooks");
    EXPECT_TRUE(IsWindowEnabled(first.Control("Edit3")));
    EXPECT_TRUE(IsWindowEnabled(first.Control("Label5")));
    first.Key(GetFocus(), VK_TAB);
    ASSERT_EQ(first.FocusName(), "Edit3");
    for (const wchar_t c : std::wstring(L"TEST-2M"))
      SendMessageW(GetFocus(), WM_CHAR, c, 1);
    first.Click("CheckBox2");
    first.SetText("Edit2", L"Tnx");
  }
  {
    Window again;
    EXPECT_EQ(again.Text("ComboBox1"), L"ADIF 3 for other logbooks");
    EXPECT_EQ(again.Text("Edit3"), L"TEST-2M");
    EXPECT_TRUE(IsWindowEnabled(again.Control("Edit3")));
    EXPECT_EQ(SendMessageW(again.Control("CheckBox2"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(again.Text("Edit2"), L"");
  }
  const struct {
    const wchar_t *format, *contestId;
    const wchar_t *shownFormat, *shownId;
  } stored[] = {
      {L"adif4", L"MY CONTEST", L"DX4WIN", L""},
      {L"ADIF3", L"Gr\u00fc\u00dfe", L"DX4WIN", L""},
      {L"adif3", L"0123456789012345678901234567890123456789X", L"ADIF 3 for other logbooks", L""},
      {L"dx4win", L"OK", L"DX4WIN", L"OK"},
  };
  for (const auto &c : stored) {
    SCOPED_TRACE(c.format);
    for (const auto &[name, value] : {std::pair{L"Format", c.format}, {L"ContestId", c.contestId}})
      RegSetKeyValueW(HKEY_CURRENT_USER, form::kRegistryKey, name, REG_SZ, value,
                      static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
    Window window;
    EXPECT_EQ(window.Text("ComboBox1"), c.shownFormat);
    EXPECT_EQ(window.Text("Edit3"), c.shownId);
  }
  // A value of another type is no value.
  const DWORD number = 1;
  RegSetKeyValueW(HKEY_CURRENT_USER, form::kRegistryKey, L"Format", REG_DWORD, &number,
                  sizeof number);
  Window window;
  EXPECT_EQ(window.Text("ComboBox1"), L"DX4WIN");
}

// ADIF 3 with a contest id: the example's ADIF 3 output (made by velmora-cli
// with the same time) with the contest id in every record.
TEST_F(Win32WindowTest, WritesAdif3WithAContestId) {
  const std::string source = dir.Write("cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
  std::string expected = ReadFile(VELMORA_SOURCE_DIR "/examples/cup-expected-adif3.adi");
  for (std::size_t at = expected.find(" <EOR>"); at != std::string::npos;
       at = expected.find(" <EOR>", at + 30))
    expected.insert(at + 1, "<CONTEST_ID:11>IARU-R1-VHF ");
  _putenv_s("SOURCE_DATE_EPOCH", "1781222400");
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(source));
  SetFocus(window.Control("ComboBox1"));
  window.Key(GetFocus(), VK_DOWN);
  window.SetText("Edit3", L"IARU-R1-VHF");
  window.Click("Button1");
  _putenv_s("SOURCE_DATE_EPOCH", "");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].caption, L"Information");
  EXPECT_EQ(ReadFile(dir / "cup_new.adi"), expected);
}

// A contest id against the rule: nothing converts, the error box says the
// rule, and the focus is in the field.
TEST_F(Win32WindowTest, RefusesAContestIdAgainstTheRule) {
  const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(source));
  SetFocus(window.Control("ComboBox1"));
  window.Key(GetFocus(), VK_DOWN);
  for (const wchar_t *id : {L"MY CONTEST", L"Gr\u00fc\u00dfe"}) {
    SCOPED_TRACE(Utf8(id));
    window.boxes.clear();
    window.SetText("Edit3", id);
    SetFocus(window.Control("Button1"));
    window.Key(GetFocus(), VK_RETURN);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].caption, L"Error");
    EXPECT_EQ(window.boxes[0].icon, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(window.boxes[0].text, Wide(kContestIdRule));
    EXPECT_EQ(window.FocusName(), "Edit3");
    EXPECT_FALSE(std::filesystem::exists(dir / "log_new.adi"));
  }
}

// After "No valid band!": the question, answered Yes, converts the log as
// ADIF 3 and shows ADIF 3 chosen; No leaves everything; a file that is no EDI
// log gets a sentence instead.
TEST_F(Win32WindowTest, AfterNoValidBandTheFollowUp) {
  const auto log = dir.Write("band144.edi", SampleLog("144", "[QSORecords;1]", {kQso}));
  dir.Write("band144_new.adi", "an earlier output\r\n");
  const std::wstring question =
      L"PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?";
  Window window;
  Show(window);
  window.SetText("Edit1", Wide(log));
  std::vector<std::wstring> asked;
  bool answer = false;
  window.SetQuestionAsker([&](const std::wstring &caption, const std::wstring &text) {
    asked.push_back(caption + L": " + text);
    return answer;
  });
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, L"No valid band!");
  EXPECT_EQ(asked, std::vector<std::wstring>{L"VELMORA: " + question});
  EXPECT_EQ(window.Text("ComboBox1"), L"DX4WIN");
  // No leaves the earlier output byte for byte, and nothing beside it.
  EXPECT_EQ(ReadFile(dir / "band144_new.adi"), "an earlier output\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);

  answer = true;
  window.boxes.clear();
  window.Click("Button1");
  ASSERT_EQ(window.boxes.size(), 2u);
  EXPECT_EQ(window.boxes[1].text,
            L"Number of records: 1\nOutput file: " + Wide(dir / "band144_new.adi"));
  EXPECT_EQ(window.Text("ComboBox1"), L"ADIF 3 for other logbooks");
  EXPECT_NE(ReadFile(dir / "band144_new.adi").find("<BAND:2>2m"), std::string::npos);
  EXPECT_EQ(asked.size(), 2u);

  SetFocus(window.Control("ComboBox1"));
  window.Key(GetFocus(), VK_UP);
  const struct {
    const char *name;
    std::string bytes;
  } notLogs[] = {
      {"photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
      {"empty.edi", ""},
      {"letter.txt", "Dear OM,\r\ntnx fer QSO.\r\n"},
  };
  for (const auto &c : notLogs) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write(c.name, c.bytes);
    window.SetText("Edit1", Wide(path));
    window.boxes.clear();
    window.Click("Button1");
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].text, L"No valid band!");
    EXPECT_EQ(window.boxes[1].caption, L"Information");
    EXPECT_EQ(window.boxes[1].text,
              L"\"" + Wide(path) + L"\" is not an EDI log: it has no [REG1TEST line and no PBand line.");
  }
  EXPECT_EQ(asked.size(), 2u) << "no question for a file that is no EDI log";
}

// The system's question box, with the keyboard alone: Enter answers Yes (the
// default), Escape No; the focus is back on Start after it.
TEST_F(Win32WindowTest, TheQuestionBoxTakesEnterForYesAndEscapeForNo) {
  const auto log = dir.Write("band144.edi", SampleLog("144", "[QSORecords;1]", {kQso}));
  Window window; // recorded boxes, the real question box
  Show(window);
  window.SetText("Edit1", Wide(log));
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key);
    window.boxes.clear();
    SetFocus(window.Control("Button1"));
    const RealBox seen = Answered([&] { window.Key(GetFocus(), VK_RETURN); }, key);
    EXPECT_EQ(seen.caption, L"VELMORA");
    EXPECT_EQ(seen.text,
              L"PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?");
    EXPECT_EQ(window.Text("ComboBox1"),
              key == VK_RETURN ? L"ADIF 3 for other logbooks" : L"DX4WIN");
    EXPECT_EQ(window.boxes.size(), key == VK_RETURN ? 2u : 1u);
    // No leaves no output; Yes writes the ADIF 3 one.
    EXPECT_EQ(std::filesystem::exists(dir / "band144_new.adi"), key == VK_RETURN);
    if (key == VK_RETURN) {
      EXPECT_NE(ReadFile(dir / "band144_new.adi").find("<BAND:2>2m"), std::string::npos);
    }
    EXPECT_EQ(GetForegroundWindow(), window.Handle());
    EXPECT_EQ(window.FocusName(), "Button1");
  }
}

TEST_F(Win32WindowTest, ExitAndTheCloseBoxEndTheProgram) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    Window window;
    HWND handle = window.Handle();
    if (closeBox)
      SendMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
      window.Click("Button3");
    EXPECT_FALSE(IsWindow(handle));
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
}

} // namespace
} // namespace velmora::win32
