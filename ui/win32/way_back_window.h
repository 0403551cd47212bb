#ifndef VELMORA_UI_WIN32_WAY_BACK_WINDOW_H
#define VELMORA_UI_WIN32_WAY_BACK_WINDOW_H

// The way back in a window of its own (ADIF to EDI), the form's description
// mapped onto Win32 controls: the ADIF log, its summary, the contest chosen,
// the header's fields in their groups, and a row per EDI log written, through
// the core's steps, beside the ADIF log as velmora-cli --to-edi writes them.
// Its layout is a column of rows in 13-pixel-line units, scaled to the line
// its font draws at the window's DPI; the window scrolls where its screen
// is smaller.

#include "conversion/to_edi/log_summary.h"
#include "ui/form/way_back_flow.h"
#include "ui/win32/base_window.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::win32 {

/// The folder a written log is in, as the file manager opens it: without
/// its last separator, but a drive's root keeps it ("C:\\").
std::string LogFolder(const std::string &path);

class TWayBack : public BaseWindow<TWayBack> {
public:
  /// A modal box: the system's message box unless a test puts something else here.
  using BoxShower = std::function<void(const std::wstring &caption, UINT icon, const std::wstring &text)>;
  /// A question with Yes and No; true for Yes.
  using QuestionAsker = std::function<bool(const std::wstring &caption, const std::wstring &text)>;
  /// The file-open dialog prepared in dialog; true when a file was chosen.
  using FileDialog = std::function<bool(OPENFILENAMEW &dialog)>;
  /// Shows a folder in the system's file manager.
  using FolderOpener = std::function<void(const std::wstring &folder)>;

  /// Creates the window hidden, wholly on the screen of owner; dpi 0 takes the screen's.
  TWayBack(HINSTANCE instance, HWND owner, int dpi = 0);
  TWayBack(const TWayBack &) = delete;
  TWayBack &operator=(const TWayBack &) = delete;
  ~TWayBack();

  /// False once the user closed the window.
  bool IsOpen() const { return IsWindow(window_) != FALSE; }
  /// A control by name: "path", "browse", "logError", "logName", "bands",
  /// "contest", "from", "to", "fromError", "toError", "fill", "forget",
  /// "field-KEY", "error-KEY", "sectionWarning", "remarks", "scoring",
  /// "multiplier", "multiplierError", "write", "status", "notes", "logs",
  /// "openFolder", "showLog", "tooltip"; nullptr for any other name.
  HWND Control(const std::string &name) const;
  /// The window that shows a log's text, while it is open.
  HWND LogViewer() const { return IsWindow(viewer_) ? viewer_ : nullptr; }
  int Dpi() const { return dpi_; }
  int LineHeight() const { return lineHeight_; }
  void SetBoxShower(BoxShower shower) { showBox_ = std::move(shower); }
  void SetQuestionAsker(QuestionAsker asker) { askYesNo_ = std::move(asker); }
  void SetFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }
  void SetFolderOpener(FolderOpener opener) { openFolder_ = std::move(opener); }

  /// Reads the ADIF log at path and shows what it holds, or why not.
  void OpenLog(const std::wstring &path);
  /// Handles one message taken from the queue when it is for this window or
  /// the log's viewer; false for any other. Enter writes (in the path field
  /// it reads the log; on a button it presses it), Escape closes.
  bool HandleQueued(MSG &message);
  /// Writes the EDI logs, as the button does.
  void Write();

private:
  struct Field {
    HWND label = nullptr, input = nullptr, error = nullptr;
  };
  struct Placed {
    HWND handle;
    int left, top, width, height; // in layout pixels, before scrolling
  };
  friend class BaseWindow<TWayBack>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleKey(const MSG &message);
  // way_back_layout.cpp: building, placing, scaling and scrolling.
  HWND Add(const wchar_t *windowClass, const std::string &text, DWORD style, int left, int top, int width,
           int height, const char *name = nullptr, DWORD extended = 0);
  void CreateControls();
  int AddLogPart(int top);
  int AddContestPart(int top);
  int AddHeaderPart(int top);
  int AddResultPart(int top);
  void AddTooltip(HWND control, const std::string &text);
  int Scaled(int pixels) const { return MulDiv(pixels, lineHeight_, 13); }
  void PlaceControls();
  void FitWindow(const RECT *suggested);
  void Scroll(int bar, int request);
  void ScrollIntoView(HWND control);
  void OnDpiChanged(int dpi, const RECT &suggested);
  // way_back_window.cpp: the log, its summary and the contest.
  void OnCommand(HWND control, int code);
  void OnNotify(NMHDR &notice);
  void OnDrop(HDROP drop);
  void Guarded(const std::function<void()> &command);
  void Browse();
  void ShowSummary();
  void ContestChosen();
  const form::ContestChoice *Chosen() const;
  HWND CheckPeriod();
  void ShowHints();
  void SetStatus(const std::string &text);
  // Text as the window's font draws it.
  std::wstring Drawn(const std::string &text) const;
  void ShowFieldError(HWND error, const std::string &text);
  // way_back_header.cpp: the header fields and what is kept of them.
  form::HeaderState State() const;
  std::string Value(const std::string &key) const;
  bool Check(const std::string &key);
  HWND FirstInvalid();
  void HeaderEdited(const std::string &key);
  void SetAutomaticDays(const std::string &first, const std::string &last);
  void SetField(const std::string &key, const std::string &value);
  void Store() const;
  void Restore();
  std::vector<std::string> Remarks() const;
  // way_back_logs.cpp: writing and what it shows.
  EdiRunOptions Options() const;
  void ShowRefusal(const EdiRunResult &result);
  void ShowLogs(const EdiRunResult &result);
  void Outdate();
  void FillFromEdiLog();
  void ForgetDetails();
  int SelectedLog() const;
  void OpenLogFolder();
  void ShowLogText();
  bool ChooseFile(const char *title, const form::FileFilter &filter, std::wstring &file);

  HINSTANCE instance_;
  int dpi_;
  int lineHeight_ = 13;
  HWND tooltip_ = nullptr, viewer_ = nullptr;
  OwnedFont font_;
  std::vector<Placed> placed_;
  std::map<std::string, HWND> named_;
  std::map<HWND, std::wstring> captions_; // as the description gives them
  std::map<std::string, Field> fields_; // by the description's key
  std::vector<std::string> order_;      // the description's
  HWND lastFocus_ = nullptr;
  int contentWidth_ = 0, contentHeight_ = 0; // in layout pixels
  int scrollX_ = 0, scrollY_ = 0;            // in window pixels
  std::optional<AdifLogSummary> summary_;
  std::vector<form::ContestChoice> choices_; // what the contest list's items stand for
  std::wstring source_;                      // the log the summary is of
  std::vector<std::string> written_;         // the paths of the rows' logs
  std::vector<std::wstring> rowNotes_;       // each row's notes, all of them
  std::map<std::string, std::string> filled_;
  std::string automaticFirst_, automaticLast_;
  bool restoring_ = false;
  BoxShower showBox_;
  QuestionAsker askYesNo_;
  FileDialog fileDialog_;
  FolderOpener openFolder_;
};

} // namespace velmora::win32

#endif
