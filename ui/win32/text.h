#ifndef VELMORA_UI_WIN32_TEXT_H
#define VELMORA_UI_WIN32_TEXT_H

// Text between Windows (UTF-16) and the core (bytes).

#include <string>
#include <string_view>

namespace velmora::win32 {

/// Text for Windows: the form's and the core's bytes read as the core's text
/// rule says (UTF-8 where valid, else Latin-1).
std::wstring Wide(std::string_view text);
/// A control's text for the core: UTF-8.
std::string Utf8(std::wstring_view text);

} // namespace velmora::win32

#endif
