#ifndef VELMORA_UI_MAIN_WINDOW_H
#define VELMORA_UI_MAIN_WINDOW_H

#include "conversion/conversion_run.h"

#include <QFont>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velmora {

/// The title of the plain and application error boxes.
inline constexpr char kApplicationTitle[] = "VELMORA";

/// Shows a failure that left a command in the application error box.
void ShowApplicationError(const std::string &message);

/// Runs a command; a failure leaving it is shown instead of reaching Qt.
void Guarded(const std::function<void()> &command);

/// Text from the core as the user should read it: UTF-8 where valid, else Latin-1.
QString FromCoreText(const std::string &text);

/// The converter's one window. Its layout numbers are for 13-pixel text lines
/// and are scaled to the line height of its font when it is created.
class TForm1 : public QWidget, public ConversionHost {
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

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  ConversionOptions OptionsFromControls() const;
  void Place(QWidget *control, int left, int top, int width, int height) const;
  int Scaled(int pixels) const;

  double scale_ = 1.0;
  QString lastBrowsed_; // what the file dialog kept from its last successful use
  QLabel *Label1;
  QLineEdit *Edit1;
  QPushButton *Button4;
  QLabel *Label3;
  QLineEdit *Edit2;
  QPushButton *Button1;
  QPushButton *Button2;
  QPushButton *Button3;
  QGroupBox *GroupBox1;
  QCheckBox *CheckBox2;
  QCheckBox *CheckBox3;
  QCheckBox *CheckBox1;
  QGroupBox *GroupBox2;
  QCheckBox *CheckBox6;
  QCheckBox *CheckBox5;
  QCheckBox *CheckBox4;
  QCheckBox *CheckBox7;
  QProgressBar *ProgressBar1 = nullptr; // exists only during a run
  std::int64_t nextRepaint_ = 0;       // first position that changes the bar's picture
};

} // namespace velmora

#endif
