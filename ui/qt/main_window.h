#ifndef VELMORA_UI_QT_MAIN_WINDOW_H
#define VELMORA_UI_QT_MAIN_WINDOW_H

#include "conversion/run/conversion_run.h"
#include "ui/form/form.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace velmora {

class CheckWindow;
class WayBackWindow;

/// Runs a command; a failure leaving it is shown in the application error box
/// instead of reaching Qt.
void Guarded(const std::function<void()> &command);

/// Text from the core as the user should read it: UTF-8 where valid, else Latin-1.
QString FromCoreText(const std::string &text);

/// The converter's one window, the form's description mapped onto Qt Widgets.
/// Its layout numbers are for 13-pixel text lines and are scaled to the line
/// height of its font when it is created.
class TForm1 : public QWidget, public ConversionHost, private form::StartFlow {
  Q_OBJECT

public:
  explicit TForm1(const QFont &font = DefaultFont(), QWidget *parent = nullptr);

  /// "MS Sans Serif" at 8 points; Qt substitutes a sans font where it is missing.
  static QFont DefaultFont();

  void ShowProgress() override;
  void SetProgressMax(std::int32_t maximum) override;
  void SetProgressPosition(std::int32_t position) override;
  void HideProgress() override;
  void ProcessPendingEvents() override;
  void ShowErrorBox(const std::string &text) override;
  void ShowInformationBox(const std::string &text) override;
  void ShowPlainBox(const std::string &text) override;
  void ShowNote(const std::string &text) override;

  /// The way back's window, with an ADIF log when one is given; one window,
  /// brought to the front when it is open.
  void OpenWayBack(const QString &log = {});
  /// The check's window, the same way, with an EDI log when one is given.
  void OpenCheck(const QString &log = {});

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  // A file dropped from the file manager names the source: its path goes
  // into Edit1, and nothing else changes.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  // Refused while a run is on: the run owns the files until it has ended.
  void closeEvent(QCloseEvent *event) override;
  // At its first showing the window is moved just enough to lie wholly on
  // the screen, when its designed place would put part of it off.
  void showEvent(QShowEvent *event) override;

private:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  std::size_t FormatChoice() const override;
  std::string ContestIdText() const override;
  ConversionOptions CurrentOptions() const override;
  void RefuseContestId(const char *rule) override;
  void Convert(const ConversionOptions &options) override;
  void ShowFollowUp(const std::string &text) override;
  // Yes is the default, Escape means No.
  bool AskFollowUp(const std::string &question) override;
  void ChooseFormat(std::size_t choice) override;
  void FormatChosen(); // Edit3 takes input only for ADIF 3
  QWidget *Control(const char *name) const;
  bool IsChecked(const char *name) const;
  int Scaled(int pixels) const;
  void KeepOnScreen();

  double scale_ = 1.0;
  bool placed_ = false; // KeepOnScreen has run once
  QString lastBrowsed_; // what the file dialog kept from its last successful use
  QLineEdit *Edit1;
  QLineEdit *Edit2;
  QLineEdit *Edit3;
  QComboBox *ComboBox1;
  QProgressBar *ProgressBar1 = nullptr; // exists only during a run
  QPointer<WayBackWindow> wayBack_;
  QPointer<CheckWindow> check_;
  form::ProgressSteps progressSteps_;
};

} // namespace velmora

#endif
