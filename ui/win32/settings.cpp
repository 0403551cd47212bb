// The choices the window keeps for its next start, in the user's registry.

#include "ui/win32/settings.h"

#include "ui/form/form.h"
#include "ui/win32/text.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cwchar>

namespace velmora::win32 {

// The format and the contest id as the last start left them, from the
// registry; empty when there are none.
std::wstring StoredSetting(const char *name) {
  const std::wstring value = Wide(name);
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, form::kRegistryKey, value.c_str(), RRF_RT_REG_SZ, nullptr,
                   nullptr, &size) != ERROR_SUCCESS ||
      size < sizeof(wchar_t))
    return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, form::kRegistryKey, value.c_str(), RRF_RT_REG_SZ, nullptr,
                   text.data(), &size) != ERROR_SUCCESS)
    return {};
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// A setting that cannot be written is not worth a box: the next start
// begins as the first.
void StoreSetting(const char *name, const std::wstring &text) {
  RegSetKeyValueW(HKEY_CURRENT_USER, form::kRegistryKey, Wide(name).c_str(), REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

} // namespace velmora::win32
