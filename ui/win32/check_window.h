#ifndef VELMORA_UI_WIN32_CHECK_WINDOW_H
#define VELMORA_UI_WIN32_CHECK_WINDOW_H

// The check of an EDI log in a window of its own on Win32: the form's table
// of the check's controls on a scrolling column, the check's flow mapped
// onto them. Its layout is in 13-pixel-line units, scaled to the line its
// font draws at the window's DPI.

#include "ui/form/check_presenter.h"
#include "ui/win32/base_window.h"
#include "ui/win32/built_form.h"
#include "ui/win32/scrolling_form.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::win32 {

class TCheck : public BaseWindow<TCheck>, private form::CheckPresenter {
public:
  /// The file-open dialog prepared in dialog; true when a file was chosen.
  using FileDialog = std::function<bool(OPENFILENAMEW &dialog)>;

  /// Creates the window hidden; dpi 0 takes the screen's.
  TCheck(HINSTANCE instance, HWND owner, int dpi = 0);
  TCheck(const TCheck &) = delete;
  TCheck &operator=(const TCheck &) = delete;
  ~TCheck();

  bool IsOpen() const { return IsWindow(window_) != FALSE; }
  /// A control by its name in the form's table; nullptr for any other.
  HWND Control(const std::string &name) const { return built_.Control(name); }
  /// The window that shows the log at a line, while it is open.
  HWND LogViewer() const { return IsWindow(viewer_) ? viewer_ : nullptr; }
  void SetFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }

  /// Checks the EDI log at path and shows what was found.
  void OpenLog(const std::wstring &path);
  /// The height of the text line the window is scaled to.
  int LineHeight() const { return lineHeight_; }
  /// The same, as a log was written: its contest, rule and multiplier.
  void OpenLogAs(const std::wstring &path, const CheckOptions &written);
  /// Handles one message taken from the queue when it is for this window or
  /// its viewer; false for any other. Enter in the path checks the log, on a
  /// button presses it; Escape closes.
  bool HandleQueued(MSG &message);
  using form::CheckPresenter::Result;
  using form::CheckPresenter::Rows;

private:
  friend class BaseWindow<TCheck>;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleKey(const MSG &message);
  void FitWindow(const RECT *suggested);
  void OnCommand(HWND control, int code);
  void OnDrop(HDROP drop);
  void Guarded(const std::function<void()> &command);
  void Browse();
  std::size_t SelectedRow() const;
  std::wstring Drawn(const std::string &text) const;

  // The flow's view.
  std::size_t ScoringShown() const override;
  std::string MultiplierText() const override;
  std::size_t SortShown() const override;
  void ShowLog(const std::string &path, const std::string &problem) override;
  void ShowContests(const std::vector<std::string> &labels, std::size_t chosen) override;
  void SetScoring(std::size_t choice, int multiplier) override;
  void ShowSummary(const std::string &lines, const std::vector<form::TotalRow> &totals) override;
  void ShowPattern(const std::string &text, const std::string &fix) override;
  void ShowFindings(const std::vector<form::FindingRow> &rows, bool folded) override;
  void SetStatus(const std::string &text) override;
  void OpenAtLine(const std::string &path, std::int64_t line) override;
  bool ShowProgress(int permille) override;
  void HideProgress() override;
  std::string KeptContest() const override;
  void KeepContest(const std::string &id) override;

  HINSTANCE instance_;
  int dpi_;
  int lineHeight_ = 13;
  HWND viewer_ = nullptr;
  bool cancelled_ = false; // Cancel pressed during a long check
  OwnedFont font_;
  ScrollingForm form_;
  BuiltForm built_;
  bool setting_ = false; // the flow sets controls: their notices are its own
  FileDialog fileDialog_;
};

} // namespace velmora::win32

#endif
