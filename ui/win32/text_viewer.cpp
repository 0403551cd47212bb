/*
 * Shows a file's text in a top-level window filled by one read-only edit control. OpenTextViewer
 * reads the whole file, passes it through ShownText for the line ends, creates the window and its
 * edit, then selects the wanted line; ViewerProc keeps the edit as large as the client area
 * afterwards.
 */
#include "ui/win32/text_viewer.h"

#include "conversion/platform/output_path.h"
#include "ui/win32/controls.h"
#include "ui/win32/text.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmora::win32 {
namespace {

constexpr wchar_t kViewerClass[] = L"TLogText";

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    MoveWindow(GetWindow(window, GW_CHILD), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::wstring ShownText(const std::string &bytes) {
  std::wstring text;
  for (const wchar_t c : Wide(bytes)) {
    // Looks at the last character written, so "a\nb" gains a CR while "a\r\nb" stays as it is.
    if (c == L'\n' && (text.empty() || text.back() != L'\r'))
      text += L'\r';
    text += c;
  }
  return text;
}

HWND OpenTextViewer(HINSTANCE instance, HWND owner, const std::string &path, const RECT &place, int line) {
  // Binary mode keeps the bytes as stored, and the wide path lets names outside the ANSI code page
  // open.
  std::ifstream file(std::filesystem::path(Wide(path)), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::wstring text = file ? ShownText(bytes) : Wide("Cannot read \"" + path + "\".");
  RegisterWindowClass(instance, ViewerProc, kViewerClass, COLOR_WINDOW);
  const std::string name = path.substr(FileNameStart(path)) + (line > 0 ? ": line " + std::to_string(line) : "");
  HWND viewer = CreateWindowExW(0, kViewerClass, Wide(name).c_str(), WS_OVERLAPPEDWINDOW, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, owner, nullptr, instance,
                                nullptr);
  // ES_AUTOHSCROLL keeps long lines from wrapping; wrapped rows would count as lines and shift the
  // line number looked up below.
  HWND edit = CreateWindowExW(0, L"EDIT", text.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                  ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                              0, 0, 0, 0, viewer, nullptr, instance, nullptr);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
  RECT client;
  GetClientRect(viewer, &client);
  // The edit was created with no size, so it gets one before EM_SCROLLCARET has to bring the line
  // into view.
  MoveWindow(edit, 0, 0, client.right, client.bottom, FALSE);
  if (line > 0) {
    const LRESULT start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line - 1), 0);
    const LRESULT length = start >= 0 ? SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0) : 0;
    if (start >= 0) {
      SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
      SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    }
  }
  ShowWindow(viewer, SW_SHOWNORMAL);
  SetFocus(edit);
  return viewer;
}

} // namespace velmora::win32
