#ifndef VELMORA_UI_WIN32_SYSTEM_BOXES_H
#define VELMORA_UI_WIN32_SYSTEM_BOXES_H

// The system's message boxes and file dialog as the window uses them:
// centred on the owner's screen, Escape answering No to a question.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>

#include <string>

namespace velmora::win32 {

/// An owned, application-modal box with OK; icon is MB_ICONERROR,
/// MB_ICONINFORMATION or 0.
void ShowMessageBox(HWND owner, const std::wstring &caption, UINT icon, const std::wstring &text);
/// A question with Yes (the default) and No (also Escape); true for Yes.
bool AskMessageBox(HWND owner, const std::wstring &caption, const std::wstring &text);
/// The file-open dialog prepared in dialog; true when a file was chosen.
bool ShowOpenDialog(OPENFILENAMEW &dialog);
/// The system's folder chooser, titled title, starting at folder; true when
/// one was chosen (then in folder).
bool ShowFolderDialog(HWND owner, const std::wstring &title, std::wstring &folder);

} // namespace velmora::win32

#endif
