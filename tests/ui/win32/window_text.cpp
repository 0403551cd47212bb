// Reads another process's window for the end-to-end run, in the same Wine
// prefix: window_text CAPTION prints the text of the box with that caption;
// window_text --font CAPTION prints the window's client size and how its
// controls' font is drawn; window_text --control CAPTION ID prints the text of
// the window's control with that identifier. Exit status 1 when no such
// window is found.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t *text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

} // namespace

int main() {
  int count = 0;
  wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const bool font = count == 3 && std::wstring(arguments[1]) == L"--font";
  const bool control = count == 4 && std::wstring(arguments[1]) == L"--control";
  if (count != 2 && !font && !control) {
    std::fputs("usage: window_text [--font] CAPTION | --control CAPTION ID\n", stderr);
    return 2;
  }
  HWND window = FindWindowW(nullptr, arguments[control ? 2 : count - 1]);
  if (window == nullptr)
    return 1;
  if (control) {
    HWND child = GetDlgItem(window, _wtoi(arguments[3]));
    if (child == nullptr)
      return 1;
    // GetWindowText would give another process's control its creation text.
    wchar_t text[1024] = {};
    SendMessageW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    std::fputs(Utf8(text).c_str(), stdout);
    return 0;
  }
  if (!font) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 1024); // a message box's text
    std::fputs(Utf8(text).c_str(), stdout);
    return 0;
  }
  // Font handles are the drawing process's own: the window's font is made
  // again here as the window makes it, and Wine maps it the same way.
  RECT client;
  GetClientRect(window, &client);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  HFONT handle = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
  HGDIOBJ old = SelectObject(screen, handle);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(screen, LF_FACESIZE, face);
  SelectObject(screen, old);
  DeleteObject(handle);
  ReleaseDC(nullptr, screen);
  std::printf("client %ldx%ld at %d DPI; MS Sans Serif 8 pt is drawn as %s, text lines %ld px\n",
              client.right, client.bottom, dpi, Utf8(face).c_str(), metrics.tmHeight);
  return 0;
}
