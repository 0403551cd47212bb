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
#include "ui/form/way_back_presenter.h"
#include "ui/win32/base_window.h"
#include "ui/win32/built_form.h"
#include "ui/win32/check_window.h"
#include "ui/win32/scrolling_form.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::win32 {

/// The folder a written log is in, as the file manager opens it: without
/// its last separator, but a drive's root keeps it ("C:\\").
std::string LogFolder(const std::string &path);

/// The contest list's entries that are no choice: a heading, the period typed.
inline constexpr LPARAM kHeading = -1, kTypedPeriod = -2;

class TWayBack : public BaseWindow<TWayBack>, private form::WayBackPresenter {
public:
  /// A modal box: the system's message box unless a test puts something else here.
  using BoxShower = std::function<void(const std::wstring &caption, UINT icon, const std::wstring &text)>;
  /// A question with Yes and No; true for Yes.
  using QuestionAsker = std::function<bool(const std::wstring &caption, const std::wstring &text)>;
  /// The file-open dialog prepared in dialog; true when a file was chosen.
  using FileDialog = std::function<bool(OPENFILENAMEW &dialog)>;
  /// Chooses a folder, starting at folder; true when one was chosen (then in folder).
  using FolderDialog = std::function<bool(std::wstring &folder)>;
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
  /// The check's window of a log written, once opened; nullptr before.
  TCheck *Check() const { return check_.get(); }
  int Dpi() const { return dpi_; }
  int LineHeight() const { return lineHeight_; }
  void SetBoxShower(BoxShower shower) { showBox_ = std::move(shower); }
  void SetQuestionAsker(QuestionAsker asker) { askYesNo_ = std::move(asker); }
  void SetFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }
  void SetFolderDialog(FolderDialog dialog) { folderDialog_ = std::move(dialog); }
  void SetFolderOpener(FolderOpener opener) { openFolder_ = std::move(opener); }

  /// Reads the ADIF log at path and shows what it holds, or why not.
  void OpenLog(const std::wstring &path);
  /// Handles one message taken from the queue when it is for this window or
  /// the log's viewer; false for any other. Enter writes (in the path field
  /// it reads the log; on a button it presses it), Escape closes.
  bool HandleQueued(MSG &message);
  /// Writes the EDI logs, as the button does.
  using WayBackPresenter::Write;

private:
  friend class BaseWindow<TWayBack>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleKey(const MSG &message);
  // way_back_layout.cpp: building, placing, scaling and scrolling.
  void CreateControls();
  int Scaled(int pixels) const { return form_.Scaled(pixels); }
  void FitWindow(const RECT *suggested);
  void ScrollIntoView(HWND control) { form_.ScrollIntoView(control); }
  void OnDpiChanged(int dpi, const RECT &suggested);
  // way_back_window.cpp: messages and commands.
  void OnCommand(HWND control, int code);
  void OnNotify(NMHDR &notice);
  void OnDrop(HDROP drop);
  void Guarded(const std::function<void()> &command);
  void Browse();
  void FillFromEdiLog();
  void ChooseFolder();
  void ForgetDetails();
  int SelectedLog() const;
  void OpenLogFolder();
  void ShowLogText();
  void CheckWrittenLog();
  bool ChooseFile(const char *title, const form::FileFilter &filter, std::wstring &file);
  // Text as the window's font draws it.
  std::wstring Drawn(const std::string &text) const;
  void ShowError(HWND error, const std::string &text);
  void Reveal(HWND control);

  // The flow's view: way_back_header.cpp (the header and what is kept),
  // way_back_contest.cpp (the log, its summary, the contest), way_back_logs.cpp
  // (the rows and the focus).
  std::string FieldText(const std::string &key) const override;
  std::string FromText() const override;
  std::string ToText() const override;
  std::vector<std::string> RemarkLines() const override;
  std::size_t ScoringShown() const override;
  std::string MultiplierText() const override;
  std::string FolderText() const override;
  void SetFolder(const std::string &folder) override;
  void SetFieldText(const std::string &key, const std::string &text) override;
  void ShowFieldError(const std::string &key, const std::string &error) override;
  void SetFieldHint(const std::string &key, const std::string &hint) override;
  void ShowWarning(const std::string &key, const std::string &text) override;
  void SetRemarks(const std::vector<std::string> &lines) override;
  void SetScoring(std::size_t choice, int multiplier) override;
  void ShowMultiplierError(const std::string &error) override;
  void ShowLog(const std::string &path, const std::string &problem) override;
  void ShowSummary(const std::string &line, const AdifLogSummary &summary,
                   const std::vector<form::ContestChoice> &choices, std::size_t chosen) override;
  void SetPeriod(const std::string &from, const std::string &to, bool editable) override;
  void ShowPeriodErrors(const std::string &from, const std::string &to) override;
  void ShowChoice(std::size_t chosen, bool typed) override;
  void SetStatus(const std::string &text) override;
  void RevealStatus() override;
  void ShowNotes(const std::string &text) override;
  void ShowLogs(const std::vector<EdiLogWritten> &logs, const form::LogNotes &notes) override;
  void FocusField(const std::string &key) override;
  void Focus(form::WayBackPlace place) override;
  std::string Kept(const std::string &name) const override;
  void Keep(const std::string &name, const std::string &value) override;
  void ForgetKept() override;

  HINSTANCE instance_;
  int dpi_;
  int lineHeight_ = 13;
  HWND viewer_ = nullptr;
  std::unique_ptr<TCheck> check_; // the findings of a log written
  OwnedFont font_;
  ScrollingForm form_; // the controls' places, scaled and scrolled
  BuiltForm built_;    // the controls, by name
  HWND lastFocus_ = nullptr;
  std::vector<std::string> written_;   // the paths of the rows' logs
  std::vector<std::wstring> rowNotes_; // each row's notes, all of them
  BoxShower showBox_;
  QuestionAsker askYesNo_;
  FileDialog fileDialog_;
  FolderDialog folderDialog_;
  FolderOpener openFolder_;
};

} // namespace velmora::win32

#endif
