// The real Win32 window's layout: every control where the form puts it, at
// every DPI and whatever the face, scaled alike.
#include "tests/ui/win32/window_driver.h"

namespace velmora::win32 {
namespace {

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

} // namespace
} // namespace velmora::win32
