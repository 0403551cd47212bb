#include "ui/qt/main_window.h"

#include "ui/qt/application.h"

#include "ui/icons/velmora.xpm"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>

#include <algorithm>

namespace velmora {
namespace {

// Runs a modal dialog, then activates again the window that was active before,
// so its focused control has the keys again: without a window manager (or one
// that does not do it) nothing would take the activation back.
int ExecAndReactivate(QDialog &dialog, QWidget *window = nullptr) {
  // The window may not be active yet when one box follows another at once.
  const QPointer<QWidget> active = QApplication::activeWindow() ? QApplication::activeWindow()
                                                                : window;
  const int result = dialog.exec();
  if (active != nullptr && active->isVisible())
    active->activateWindow();
  return result;
}


void ShowBox(QMessageBox::Icon icon, const QString &caption, const QString &text,
             QWidget *window = nullptr) {
  // No parent: the box is centred on the screen, not over the window.
  QMessageBox box(icon, caption, text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  ExecAndReactivate(box, window);
}

// A widget for a control of the form, named as the form names it.
QWidget *MakeControl(const form::Control &control, QWidget *parent) {
  const QString text = QString::fromLatin1(control.text);
  QWidget *widget = nullptr;
  switch (control.kind) {
  case form::ControlKind::Label:
    widget = new QLabel(text, parent);
    break;
  case form::ControlKind::Edit:
    widget = new QLineEdit(text, parent);
    break;
  case form::ControlKind::Button:
    widget = new QPushButton(text, parent);
    break;
  case form::ControlKind::GroupBox:
    widget = new QGroupBox(text, parent);
    break;
  case form::ControlKind::CheckBox:
    widget = new QCheckBox(text, parent);
    break;
  case form::ControlKind::DropDown: {
    auto *box = new QComboBox(parent);
    for (const auto &choice : form::kFormatChoices)
      box->addItem(QString::fromLatin1(choice.text));
    widget = box;
    break;
  }
  }
  widget->setObjectName(QString::fromLatin1(control.name));
  return widget;
}

} // namespace

QString FromCoreText(const std::string &text) {
  return QString::fromStdU16String(form::DecodeCoreText(text));
}

void Guarded(const std::function<void()> &command) {
  try {
    command();
  } catch (const std::exception &error) {
    ShowBox(QMessageBox::Critical, QString::fromLatin1(form::kApplicationTitle),
            FromCoreText(ApplicationErrorText(error)));
  }
}

QFont TForm1::DefaultFont() {
  QFont font;
  // Arial-like faces come closest to MS Sans Serif's widths where it is missing.
  font.setFamilies({QString::fromLatin1(form::kFontFamily), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans")});
  font.setPointSize(form::kFontPoints);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

TForm1::TForm1(const QFont &font, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setFont(font);
  scale_ = static_cast<double>(QFontMetrics(font).height()) / form::kLayoutLineHeight;
  setWindowTitle(QString::fromLatin1(form::kWindowCaption));
  setWindowIcon(QIcon(QPixmap(velmora_xpm)));
  setFixedSize(Scaled(form::kClientWidth), Scaled(form::kClientHeight + form::kWayBackRowHeight));
  move(form::kWindowLeft, form::kWindowTop);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);

  for (const auto &control : form::kControls) {
    QWidget *parent = control.parent ? Control(control.parent) : this;
    QWidget *widget = MakeControl(control, parent);
    widget->setGeometry(Scaled(control.left), Scaled(control.top), Scaled(control.width),
                        Scaled(control.height));
  }
  for (const form::Control *way : form::kOtherWays) {
    auto *button = new QPushButton(QString::fromUtf8(way->text), this);
    button->setObjectName(QString::fromLatin1(way->name));
    button->setGeometry(Scaled(way->left), Scaled(way->top), Scaled(way->width), Scaled(way->height));
  }
  Edit1 = static_cast<QLineEdit *>(Control("Edit1"));
  Edit2 = static_cast<QLineEdit *>(Control("Edit2"));
  Edit2->setMaxLength(form::kMaxCommentLength);
  Edit3 = static_cast<QLineEdit *>(Control("Edit3"));
  Edit3->setMaxLength(form::kMaxContestIdLength);
  ComboBox1 = static_cast<QComboBox *>(Control("ComboBox1"));
  // The format and the contest id as the last start left them; the rest of
  // the window starts as designed.
  {
    const QSettings settings = Settings();
    const form::StoredChoices stored = form::ReadStoredChoices(
        settings.value(QString::fromLatin1(form::kFormatSetting)).toString().toStdString(),
        settings.value(QString::fromLatin1(form::kContestIdSetting)).toString().toStdString());
    ComboBox1->setCurrentIndex(static_cast<int>(stored.formatChoice));
    Edit3->setText(QString::fromStdString(stored.contestId));
  }
  FormatChosen();
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
    FormatChosen();
    Settings().setValue(QString::fromLatin1(form::kFormatSetting),
                        QString::fromLatin1(form::kFormatChoices[FormatChoice()].stored));
  });
  connect(Edit3, &QLineEdit::textEdited, this, [this](const QString &text) {
    Settings().setValue(QString::fromLatin1(form::kContestIdSetting), text);
  });

  // Labels size themselves to their text, as the layout's widths assume; a
  // substitute font may be wider, so check boxes grow as far as their group box allows.
  for (auto *label : findChildren<QLabel *>())
    label->adjustSize();
  for (auto *box : findChildren<QCheckBox *>()) {
    box->setChecked(true);
    const int room = box->parentWidget()->width() - box->x() - Scaled(4);
    if (box->width() < box->sizeHint().width())
      box->resize(std::min(box->sizeHint().width(), room), box->height());
  }
  for (auto *button : findChildren<QPushButton *>()) {
    // Outside a dialog Qt's buttons ignore Enter; this makes Enter press the
    // focused button without making any button the window's default.
    button->setAutoDefault(true);
    button->setFocusPolicy(Qt::StrongFocus);
  }

  for (std::size_t i = 0; i + 1 < form::kTabOrder.size(); ++i)
    setTabOrder(Control(form::kTabOrder[i]), Control(form::kTabOrder[i + 1]));
  setTabOrder(Control(form::kTabOrder.back()), Control(form::kWayBackButton.name));
  setTabOrder(Control(form::kWayBackButton.name), Control(form::kCheckButton.name));
  connect(static_cast<QPushButton *>(Control(form::kWayBackButton.name)), &QPushButton::clicked, this,
          [this] {
            if (!Running())
              OpenWayBack();
          });
  connect(static_cast<QPushButton *>(Control(form::kCheckButton.name)), &QPushButton::clicked, this,
          [this] {
            if (!Running())
              OpenCheck();
          });

  const auto onClick = [this](const char *name, void (TForm1::*command)()) {
    connect(static_cast<QPushButton *>(Control(name)), &QPushButton::clicked, this,
            [this, command] {
              if (!Running())
                Guarded([this, command] { (this->*command)(); });
            });
  };
  onClick("Button1", &TForm1::Button1Click);
  onClick("Button2", &TForm1::Button2Click);
  onClick("Button3", &TForm1::Button3Click);
  onClick("Button4", &TForm1::Button4Click);
  Edit1->installEventFilter(this);
  // The text fields would paste a dropped file's URL into themselves.
  Edit1->setAcceptDrops(false);
  Edit2->setAcceptDrops(false);
  Edit3->setAcceptDrops(false);
  setAcceptDrops(true);

  Edit1->setFocus();
}

QWidget *TForm1::Control(const char *name) const {
  return findChild<QWidget *>(QString::fromLatin1(name));
}

bool TForm1::IsChecked(const char *name) const {
  return static_cast<QCheckBox *>(Control(name))->isChecked();
}

int TForm1::Scaled(int pixels) const { return qRound(pixels * scale_); }

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
    if (!Running())
      Guarded([this] { Button4Click(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

std::size_t TForm1::FormatChoice() const {
  return static_cast<std::size_t>(std::max(ComboBox1->currentIndex(), 0));
}

void TForm1::FormatChosen() {
  const bool applies = form::ContestIdApplies(FormatChoice());
  Edit3->setEnabled(applies);
  Control("Label5")->setEnabled(applies);
}

void TForm1::Button1Click() { Start(); }

std::string TForm1::ContestIdText() const { return Edit3->text().toStdString(); }

// The core takes paths as UTF-8 (Qt's file-name encoding on Unix, widened
// again on Windows); the comment as UTF-8, so the COMMENT length counts bytes.
ConversionOptions TForm1::CurrentOptions() const {
  return form::OptionsFrom(Edit1->text().toStdString(), Edit2->text().toStdString(),
                           [this](const char *name) { return IsChecked(name); }, FormatChoice(),
                           ContestIdText());
}

void TForm1::RefuseContestId(const char *rule) {
  ShowErrorBox(rule);
  Edit3->setFocus();
}

void TForm1::Convert(const ConversionOptions &options) { RunConversion(options, *this); }

void TForm1::ShowFollowUp(const std::string &text) { ShowInformationBox(text); }

bool TForm1::AskFollowUp(const std::string &question) {
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(form::kApplicationTitle),
                  FromCoreText(question), QMessageBox::Yes | QMessageBox::No);
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return ExecAndReactivate(box, this) == QMessageBox::Yes;
}

// The drop-down's signal shows the choice and keeps it.
void TForm1::ChooseFormat(std::size_t choice) {
  ComboBox1->setCurrentIndex(static_cast<int>(choice));
}

void TForm1::Button2Click() { ShowInformationBox(form::InfoText()); }

void TForm1::Button3Click() { close(); }

void TForm1::Button4Click() {
  QFileDialog dialog(this);
  dialog.setFileMode(QFileDialog::AnyFile); // the named file need not exist
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setNameFilter(QStringLiteral("All files (*)"));
  dialog.selectNameFilter(QStringLiteral("All files (*)"));
  dialog.setSizeGripEnabled(true);
  if (!lastBrowsed_.isEmpty())
    dialog.selectFile(lastBrowsed_);
  if (ExecAndReactivate(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    lastBrowsed_ = dialog.selectedFiles().constFirst();
  // A cancel puts back the last file chosen, or clears the field.
  Edit1->setText(lastBrowsed_);
}

void TForm1::ShowProgress() {
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  const int height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  ProgressBar1->setGeometry(0, this->height() - height, width(), height);
  ProgressBar1->show();
  progressSteps_.Reset();
}

void TForm1::SetProgressMax(std::int32_t maximum) {
  // The run refuses negative counts before they get here.
  ProgressBar1->setMaximum(maximum);
  progressSteps_.Reset();
}

void TForm1::SetProgressPosition(std::int32_t position) {
  // setValue costs about a microsecond even when nothing is repainted.
  if (!progressSteps_.Changes(position))
    return;
  ProgressBar1->setValue(position);
  progressSteps_.Shown(position, ProgressBar1->maximum(), ProgressBar1->width());
}

void TForm1::HideProgress() {
  delete ProgressBar1;
  ProgressBar1 = nullptr;
}

void TForm1::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void TForm1::ShowErrorBox(const std::string &text) {
  ShowBox(QMessageBox::Critical, QString::fromLatin1(form::kErrorCaption), FromCoreText(text),
          this);
}

void TForm1::ShowInformationBox(const std::string &text) {
  ShowBox(QMessageBox::Information, QString::fromLatin1(form::kInformationCaption),
          FromCoreText(WithNotes(text)), this);
}

void TForm1::ShowNote(const std::string &text) { KeepNote(text); }

void TForm1::ShowPlainBox(const std::string &text) {
  NotePlainBox(text);
  ShowBox(QMessageBox::NoIcon, QString::fromLatin1(form::kApplicationTitle), FromCoreText(text),
          this);
}

} // namespace velmora
