#ifndef VELMORA_UI_WIN32_SETTINGS_H
#define VELMORA_UI_WIN32_SETTINGS_H

// The choices the windows keep for their next start, in the user's registry.

#include <string>

namespace velmora::win32 {

/// The windows' key under HKEY_CURRENT_USER, "Software\\" and the form's
/// organisation.
std::wstring RegistryKey();

/// The value of a setting of the form's registry key, or of its group
/// (a key below it); empty when there is none.
std::wstring StoredSetting(const char *name, const char *group = nullptr);
/// Stores a setting; one that cannot be written is left.
void StoreSetting(const char *name, const std::wstring &text, const char *group = nullptr);
/// Removes a group and every setting in it.
void ForgetSettings(const char *group);

} // namespace velmora::win32

#endif
