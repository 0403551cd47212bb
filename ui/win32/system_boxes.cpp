// The system's message boxes and file dialog, and the hooks that centre
// them and let Escape answer No.

#include "ui/win32/system_boxes.h"

#include "ui/form/way_back_flow.h"
#include "ui/win32/text.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cwchar>

namespace velmora::win32 {
namespace {

// Centres the next dialog box the thread activates on its owner's screen
// (work area): an owned message box would otherwise sit over its owner.
thread_local HHOOK centring = nullptr;

LRESULT CALLBACK CentreBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[8] = {};
    GetClassNameW(box, className, 8);
    if (wcscmp(className, L"#32770") == 0) {
      HWND owner = GetWindow(box, GW_OWNER);
      MONITORINFO monitor{};
      monitor.cbSize = sizeof monitor;
      GetMonitorInfoW(MonitorFromWindow(owner ? owner : box, MONITOR_DEFAULTTOPRIMARY), &monitor);
      RECT place;
      GetWindowRect(box, &place);
      const RECT &area = monitor.rcWork;
      SetWindowPos(box, nullptr,
                   area.left + (area.right - area.left - (place.right - place.left)) / 2,
                   area.top + (area.bottom - area.top - (place.bottom - place.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      UnhookWindowsHookEx(centring);
      centring = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A Yes/No box has no Cancel button, so Windows ignores Escape in it; here
// Escape answers No, as in every other box of the program Escape closes it.
LRESULT CALLBACK EscapeMeansNo(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(box, IDNO);
    return 0;
  }
  if (message == WM_NCDESTROY)
    RemoveWindowSubclass(box, EscapeMeansNo, 1);
  return DefSubclassProc(box, message, wParam, lParam);
}
thread_local bool escapeMeansNo = false;

LRESULT CALLBACK PrepareQuestion(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && escapeMeansNo) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[8] = {};
    GetClassNameW(box, className, 8);
    if (wcscmp(className, L"#32770") == 0) {
      SetWindowSubclass(box, EscapeMeansNo, 1, 0);
      escapeMeansNo = false;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

bool AskMessageBox(HWND owner, const std::wstring &caption, const std::wstring &text) {
  escapeMeansNo = true;
  HHOOK question = SetWindowsHookExW(WH_CBT, PrepareQuestion, nullptr, GetCurrentThreadId());
  centring = SetWindowsHookExW(WH_CBT, CentreBox, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text.c_str(), caption.c_str(),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1 | MB_APPLMODAL);
  if (centring != nullptr) {
    UnhookWindowsHookEx(centring);
    centring = nullptr;
  }
  UnhookWindowsHookEx(question);
  escapeMeansNo = false;
  return answer == IDYES;
}

void ShowMessageBox(HWND owner, const std::wstring &caption, UINT icon, const std::wstring &text) {
  // Owned and application-modal: when the box closes, Windows activates the
  // window again, and its focus comes back (WM_ACTIVATE).
  centring = SetWindowsHookExW(WH_CBT, CentreBox, nullptr, GetCurrentThreadId());
  MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon | MB_APPLMODAL);
  if (centring != nullptr) {
    UnhookWindowsHookEx(centring);
    centring = nullptr;
  }
}

bool ShowOpenDialog(OPENFILENAMEW &dialog) { return GetOpenFileNameW(&dialog) != FALSE; }

namespace {

// The chooser opens at the folder given.
int CALLBACK StartAt(HWND dialog, UINT message, LPARAM, LPARAM folder) {
  if (message == BFFM_INITIALIZED && folder != 0)
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, folder);
  return 0;
}

} // namespace

bool ShowFolderDialog(HWND owner, const std::wstring &title, std::wstring &folder) {
  BROWSEINFOW browse{};
  browse.hwndOwner = owner;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = StartAt;
  browse.lParam = folder.empty() ? 0 : reinterpret_cast<LPARAM>(folder.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (chosen == nullptr)
    return false;
  wchar_t path[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListW(chosen, path) != FALSE;
  CoTaskMemFree(chosen);
  if (found)
    folder = path;
  return found;
}

bool ChooseFile(HWND owner, const char *title, const form::FileFilter &filter, const std::wstring &folder,
                const std::function<bool(OPENFILENAMEW &)> &open, std::wstring &file) {
  std::wstring filters;
  for (const form::FileFilter *each : {&filter, &form::kAllFiles}) {
    std::string patterns; // as the dialog takes them: "*.adi;*.adif"
    for (const char *pattern : each->patterns) {
      if (!patterns.empty())
        patterns += ';';
      patterns += pattern;
    }
    filters += Wide(each->name) + L" (" + Wide(patterns) + L")" + L'\0' + Wide(patterns) + L'\0';
  }
  filters += L'\0';
  const std::wstring caption = Wide(title);
  std::wstring chosen(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = static_cast<DWORD>(chosen.size());
  dialog.lpstrTitle = caption.c_str();
  if (!folder.empty())
    dialog.lpstrInitialDir = folder.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!open(dialog))
    return false;
  file = chosen.c_str();
  return !file.empty();
}

} // namespace velmora::win32
