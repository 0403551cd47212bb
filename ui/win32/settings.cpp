// The choices the windows keep for their next start, in the user's registry.

#include "ui/win32/settings.h"

#include "ui/form/form.h"
#include "ui/win32/text.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cwchar>

namespace velmora::win32 {
namespace {

std::wstring KeyOf(const char *group) {
  std::wstring key = RegistryKey();
  if (group != nullptr)
    key += L"\\" + Wide(group);
  return key;
}

} // namespace

std::wstring RegistryKey() { return L"Software\\" + Wide(form::kSettingsOrganisation); }

std::wstring StoredSetting(const char *name, const char *group) {
  const std::wstring key = KeyOf(group), value = Wide(name);
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size < sizeof(wchar_t))
    return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
      ERROR_SUCCESS)
    return {};
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// A setting that cannot be written is not worth a box: the next start
// begins as the first.
void StoreSetting(const char *name, const std::wstring &text, const char *group) {
  RegSetKeyValueW(HKEY_CURRENT_USER, KeyOf(group).c_str(), Wide(name).c_str(), REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void ForgetSettings(const char *group) { RegDeleteTreeW(HKEY_CURRENT_USER, KeyOf(group).c_str()); }

} // namespace velmora::win32
