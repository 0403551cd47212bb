#ifndef VELMORA_UI_WIN32_TEXT_H
#define VELMORA_UI_WIN32_TEXT_H

// Text between Windows (UTF-16) and the core (bytes).

#include <string>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace velmora::win32 {

/// Text for Windows: the form's and the core's bytes read as the core's text
/// rule says (UTF-8 where valid, else Latin-1).
std::wstring Wide(std::string_view text);
/// A control's text for the core: UTF-8.
std::string Utf8(std::wstring_view text);
/// Text as a font can draw it: an arrow or an ellipsis the font lacks
/// (a bitmap face holds one code page) in the letters that say the same.
std::wstring Drawable(HFONT font, const std::wstring &text);
/// A window's or a control's text.
std::wstring WindowText(HWND window);

} // namespace velmora::win32

#endif
