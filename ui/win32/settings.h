#ifndef VELMORA_UI_WIN32_SETTINGS_H
#define VELMORA_UI_WIN32_SETTINGS_H

// The choices the window keeps for its next start, in the user's registry.

#include <string>

namespace velmora::win32 {

/// The value of a setting of the form's registry key; empty when there is none.
std::wstring StoredSetting(const char *name);
/// Stores a setting; one that cannot be written is left.
void StoreSetting(const char *name, const std::wstring &text);

} // namespace velmora::win32

#endif
