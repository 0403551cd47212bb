#ifndef VELMORA_UI_WIN32_SYSTEM_BOXES_H
#define VELMORA_UI_WIN32_SYSTEM_BOXES_H

// The system's message boxes and file dialog as the window uses them:
// centred on the owner's screen, Escape answering No to a question.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

namespace velmora::form {
struct FileFilter;
}

namespace velmora::win32 {

/// An owned, application-modal box with OK; icon is MB_ICONERROR,
/// MB_ICONINFORMATION or 0.
void ShowMessageBox(HWND owner, const std::wstring &caption, UINT icon, const std::wstring &text);
/// A question with Yes (the default) and No (also Escape); true for Yes.
bool AskMessageBox(HWND owner, const std::wstring &caption, const std::wstring &text);
/// The file-open dialog prepared in dialog; true when a file was chosen.
bool ShowOpenDialog(OPENFILENAMEW &dialog);
/// Chooses a file of filter (or any file) with open, which a test may
/// answer for the system's dialog: titled title, owned by owner, starting in
/// folder (none: the dialog's own); true when one was chosen (then in file).
bool ChooseFile(HWND owner, const char *title, const form::FileFilter &filter, const std::wstring &folder,
                const std::function<bool(OPENFILENAMEW &)> &open, std::wstring &file);
/// The system's folder chooser, titled title, starting at folder; true when
/// one was chosen (then in folder).
bool ShowFolderDialog(HWND owner, const std::wstring &title, std::wstring &folder);

} // namespace velmora::win32

#endif
