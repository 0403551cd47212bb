#include "ui/form/form.h"
#include "ui/win32/main_window.h"

#include <shellapi.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  velmora::win32::TForm1 Form1(instance);
  ShowWindow(Form1.Handle(), show);
  // velmora.exe FILE.adi: the way back with that log.
  int count = 0;
  if (LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count)) {
    if (count == 2 && velmora::form::IsAdifLog(velmora::win32::Utf8(arguments[1])))
      Form1.OpenWayBack(arguments[1]);
    LocalFree(arguments);
  }
  return Form1.RunMessageLoop();
}
