#ifndef VELMORA_UI_WIN32_MAIN_WINDOW_H
#define VELMORA_UI_WIN32_MAIN_WINDOW_H

#include "conversion/run/conversion_run.h"
#include "ui/form/form.h"
#include "ui/win32/base_window.h"
#include "ui/win32/check_window.h"
#include "ui/win32/text.h"
#include "ui/win32/way_back_window.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace velmora::win32 {

/// The converter's one window, the form's description mapped onto Win32
/// controls. Its layout numbers are for 13-pixel text lines and are scaled
/// to the line its font draws at the window's DPI, again when the window
/// moves to a screen of another scale.
class TForm1 : public BaseWindow<TForm1>, public ConversionHost, private form::StartFlow {
public:
  /// Shows a modal box and returns when it is closed: the system's message
  /// box unless a test puts something else here. icon is MB_ICONERROR,
  /// MB_ICONINFORMATION or 0.
  using BoxShower =
      std::function<void(const std::wstring &caption, UINT icon, const std::wstring &text)>;
  /// Asks a question with Yes (the default) and No (also Escape); true for Yes.
  using QuestionAsker = std::function<bool(const std::wstring &caption, const std::wstring &text)>;
  /// Shows the file-open dialog prepared in dialog; true when a file was chosen.
  using FileDialog = std::function<bool(OPENFILENAMEW &dialog)>;

  /// Creates the window hidden, wholly on its screen; dpi 0 takes the screen's.
  explicit TForm1(HINSTANCE instance, int dpi = 0);
  TForm1(const TForm1 &) = delete;
  TForm1 &operator=(const TForm1 &) = delete;
  ~TForm1() override;

  /// The control the form names so; nullptr for any other name.
  HWND Control(const char *name) const;
  int Dpi() const { return dpi_; }
  /// The height of the text line the window is scaled to.
  int LineHeight() const { return lineHeight_; }
  void SetBoxShower(BoxShower shower) { showBox_ = std::move(shower); }
  void SetFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }
  void SetQuestionAsker(QuestionAsker asker) { askYesNo_ = std::move(asker); }

  /// Opens the way back's window (ADIF to EDI), with a log when one is named.
  void OpenWayBack(const std::wstring &log = {});
  /// The way back's window once opened; nullptr before.
  TWayBack *WayBack() const { return wayBack_.get(); }
  /// The check's window the same way, with an EDI log when one is named.
  void OpenCheck(const std::wstring &log = {});
  TCheck *Check() const { return check_.get(); }

  /// Handles one message taken from the queue, as the event loop does: Enter
  /// presses only a focused button, Escape does nothing, Tab moves the focus.
  void HandleQueued(MSG &message);
  /// The event loop, until the window is closed; returns the exit code.
  int RunMessageLoop();

  void ShowProgress() override;
  void SetProgressMax(std::int32_t maximum) override;
  void SetProgressPosition(std::int32_t position) override;
  void HideProgress() override;
  void ProcessPendingEvents() override;
  void ShowErrorBox(const std::string &text) override;
  void ShowInformationBox(const std::string &text) override;
  void ShowPlainBox(const std::string &text) override;
  void ShowNote(const std::string &text) override;

private:
  friend class BaseWindow<TForm1>;
  static LRESULT CALLBACK Edit1Proc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR form);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(HINSTANCE instance);
  void FitCaptions();
  void OnCommand(int id, int code);
  void OnDropFiles(HDROP drop);
  // Runs a command; a failure leaving it is shown in the application error box.
  void Guarded(void (TForm1::*command)());
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click() { OpenWayBack(); }
  void Button6Click() { OpenCheck(); }
  bool IsButton(int id) const;
  std::wstring Text(const char *name) const;
  std::size_t FormatChoice() const override;
  void FormatChosen(); // Edit3 takes input only for ADIF 3
  std::string ContestIdText() const override;
  ConversionOptions CurrentOptions() const override;
  void RefuseContestId(const char *rule) override;
  void Convert(const ConversionOptions &options) override;
  void ShowFollowUp(const std::string &text) override;
  bool AskFollowUp(const std::string &question) override;
  void ChooseFormat(std::size_t choice) override;
  // The layout's numbers are for 13-pixel text lines: scaled to the line the
  // window's font draws on its screen.
  int Scaled(int pixels) const { return MulDiv(pixels, lineHeight_, form::kLayoutLineHeight); }
  void MakeFont();
  void PlaceControls();
  void KeepOnScreen();
  void OnDpiChanged(int dpi, const RECT &suggested);

  int dpi_;
  int lineHeight_ = form::kLayoutLineHeight;
  OwnedFont font_;
  std::array<HWND, form::kControls.size()> controls_{};
  std::array<HWND, form::kOtherWays.size()> others_{}; // Button5 and Button6, below the designed rows
  std::unique_ptr<TWayBack> wayBack_;
  std::unique_ptr<TCheck> check_;
  HWND ProgressBar1 = nullptr; // exists only during a run
  form::ProgressSteps progressSteps_;
  HWND lastFocus_ = nullptr; // the control that had the focus when the window went inactive
  std::wstring lastBrowsed_; // what the file dialog kept from its last successful use
  bool quitWhenDestroyed_ = true;
  BoxShower showBox_;
  QuestionAsker askYesNo_;
  FileDialog fileDialog_;
};

} // namespace velmora::win32

#endif
