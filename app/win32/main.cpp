/*
 * Shows the form as Windows asks, then runs its message loop.
 */
#include "ui/win32/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  velmora::win32::TForm1 Form1(instance);
  ShowWindow(Form1.Handle(), show);
  return Form1.RunMessageLoop();
}
