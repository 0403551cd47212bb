/*
 * Opens the main window, or with --check and a path just the check's window on that log, and pumps
 * messages until it ends. A lone ADIF argument opens the way back in the main window.
 */
#include "ui/form/form.h"
#include "ui/win32/check_window.h"
#include "ui/win32/main_window.h"
#include "ui/win32/text.h"

#include <shellapi.h>

#include <string>

namespace {

// velmora.exe --check FILE.edi: the check's window on that log, alone.
int RunCheck(HINSTANCE instance, int show, const std::wstring &path) {
  velmora::win32::TCheck check(instance, nullptr);
  ShowWindow(check.Handle(), show);
  check.OpenLog(path);
  MSG message;
  // IsOpen comes first: once the window has closed, GetMessageW could wait for a message that
  // never arrives.
  while (check.IsOpen() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!check.HandleQueued(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  int count = 0;
  LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments != nullptr && count == 3 && std::wstring(arguments[1]) == L"--check") {
    const std::wstring path = arguments[2];
    // The array and its strings are one block, so the path is copied before this frees it.
    LocalFree(arguments);
    return RunCheck(instance, show, path);
  }
  velmora::win32::TForm1 Form1(instance);
  ShowWindow(Form1.Handle(), show);
  // velmora.exe FILE.adi: the way back with that log.
  if (arguments != nullptr) {
    if (count == 2 && velmora::form::IsAdifLog(velmora::win32::Utf8(arguments[1])))
      Form1.OpenWayBack(arguments[1]);
    LocalFree(arguments);
  }
  return Form1.RunMessageLoop();
}
