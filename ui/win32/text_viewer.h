#ifndef VELMORA_UI_WIN32_TEXT_VIEWER_H
#define VELMORA_UI_WIN32_TEXT_VIEWER_H

// A file's text in a window of its own, read only: a log written, or the
// line of a log a finding concerns.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace velmora::win32 {

/// Text as an edit control shows it: CR LF line ends.
std::wstring ShownText(const std::string &bytes);

/// Opens the file at path (UTF-8) in a viewer placed at place, owned by
/// owner, its line (from 1; 0 for none) chosen and in view; the viewer's
/// window, with the focus in its text.
HWND OpenTextViewer(HINSTANCE instance, HWND owner, const std::string &path, const RECT &place, int line = 0);

} // namespace velmora::win32

#endif
