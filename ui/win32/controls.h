#ifndef VELMORA_UI_WIN32_CONTROLS_H
#define VELMORA_UI_WIN32_CONTROLS_H

// What the window's class shares with the building and placing of its
// controls (controls.cpp).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <string>

namespace velmora::win32 {

inline constexpr wchar_t kWindowClass[] = L"TForm1";
// Control identifiers start here: 1 and 2 are IDOK and IDCANCEL, which the
// dialog manager sends for Enter and Escape.
inline constexpr int kFirstControlId = 100;
inline constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

/// The form's index of the control of that name; past the end for none.
std::size_t IndexOf(const char *name);
/// Registers a top-level window class of the program (its icon, a system
/// colour behind it, the button face unless given), once; the main window's
/// unless named.
void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t *name = kWindowClass,
                         int background = COLOR_BTNFACE);
/// Fills row of a report-view list with its cells, inserting it.
void AddListRow(HWND list, int row, const std::string *cells, std::size_t count);
/// A control of that window class ("BUTTON", WC_COMBOBOXW), in any case.
bool IsClass(HWND control, const wchar_t *name);
/// The primary screen's DPI, or the layout's when it gives none.
int ScreenDpi();
/// The windows' font at a DPI; lineHeight gets the line it draws.
HFONT MakeWindowFont(int dpi, int &lineHeight);
/// Moves a window wholly into its screen's work area, where it fits.
void KeepWindowOnScreen(HWND window);

} // namespace velmora::win32

#endif
