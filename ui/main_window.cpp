#include "ui/main_window.h"

#include "icons/velmora.xpm"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace velmora {
namespace {

constexpr int kLayoutLineHeight = 13;
constexpr int kClientWidth = 479;
constexpr int kClientHeight = 208;
constexpr int kMaxCommentLength = 40;

void ShowBox(QMessageBox::Icon icon, const QString &caption, const QString &text) {
  // No parent: the box is centred on the screen, not over the window.
  QMessageBox box(icon, caption, text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

template <typename Control>
Control *MakeControl(QWidget *parent, const char *name, const QString &text = {}) {
  auto *control = new Control(text, parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

} // namespace

QString FromCoreText(const std::string &text) {
  const QByteArray bytes = QByteArray::fromStdString(text);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8.decode(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : decoded;
}

void ShowApplicationError(const std::string &message) {
  ShowBox(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
          FromCoreText(ApplicationErrorText(message)));
}

void Guarded(const std::function<void()> &command) {
  try {
    command();
  } catch (const ConversionError &error) {
    ShowApplicationError(error.Message());
  } catch (const std::exception &error) {
    ShowApplicationError(error.what());
  }
}

QFont TForm1::DefaultFont() {
  QFont font;
  // Arial-like faces come closest to MS Sans Serif's widths where it is missing.
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans")});
  font.setPointSize(8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

TForm1::TForm1(const QFont &font, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form1"));
  setFont(font);
  scale_ = static_cast<double>(QFontMetrics(font).height()) / kLayoutLineHeight;
  setWindowTitle(QStringLiteral("VELMORA (ADIF)"));
  setWindowIcon(QIcon(QPixmap(velmora_xpm)));
  setFixedSize(Scaled(kClientWidth), Scaled(kClientHeight));
  move(303, 208);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);

  Label1 = MakeControl<QLabel>(this, "Label1", QStringLiteral("Source file"));
  Place(Label1, 24, 10, 50, 13);
  Edit1 = MakeControl<QLineEdit>(this, "Edit1");
  Place(Edit1, 24, 24, 337, 21);
  Button4 = MakeControl<QPushButton>(this, "Button4", QStringLiteral("Browse"));
  Place(Button4, 384, 24, 73, 25);
  Label3 = MakeControl<QLabel>(this, "Label3", QStringLiteral("Comments for all QSOs"));
  Place(Label3, 24, 48, 108, 13);
  Edit2 = MakeControl<QLineEdit>(this, "Edit2");
  Edit2->setMaxLength(kMaxCommentLength);
  Place(Edit2, 24, 64, 249, 21);
  Button1 = MakeControl<QPushButton>(this, "Button1", QStringLiteral("Start"));
  Place(Button1, 288, 64, 73, 121);
  Button2 = MakeControl<QPushButton>(this, "Button2", QStringLiteral("Info"));
  Place(Button2, 384, 64, 75, 49);
  Button3 = MakeControl<QPushButton>(this, "Button3", QStringLiteral("Exit"));
  Place(Button3, 384, 136, 73, 49);

  GroupBox1 = MakeControl<QGroupBox>(this, "GroupBox1", QStringLiteral("Place in ADIF fields"));
  Place(GroupBox1, 24, 96, 121, 89);
  CheckBox2 = MakeControl<QCheckBox>(GroupBox1, "CheckBox2", QStringLiteral("Serial sent"));
  Place(CheckBox2, 8, 16, 73, 17);
  CheckBox3 = MakeControl<QCheckBox>(GroupBox1, "CheckBox3", QStringLiteral("Serial received"));
  Place(CheckBox3, 8, 32, 89, 17);
  CheckBox1 = MakeControl<QCheckBox>(GroupBox1, "CheckBox1", QStringLiteral("WWL"));
  Place(CheckBox1, 8, 48, 81, 17);

  GroupBox2 = MakeControl<QGroupBox>(this, "GroupBox2", QStringLiteral("Place as COMMENT"));
  Place(GroupBox2, 152, 96, 121, 89);
  CheckBox6 = MakeControl<QCheckBox>(GroupBox2, "CheckBox6", QStringLiteral("Used Call"));
  Place(CheckBox6, 8, 16, 81, 17);
  CheckBox5 = MakeControl<QCheckBox>(GroupBox2, "CheckBox5", QStringLiteral("Own QTH"));
  Place(CheckBox5, 8, 32, 89, 17);
  CheckBox4 = MakeControl<QCheckBox>(GroupBox2, "CheckBox4", QStringLiteral("Own WWL"));
  Place(CheckBox4, 8, 48, 81, 17);
  CheckBox7 = MakeControl<QCheckBox>(GroupBox2, "CheckBox7", QStringLiteral("QRB (points)"));
  Place(CheckBox7, 8, 64, 81, 17);

  // Labels size themselves to their text, as the layout's widths assume; a
  // substitute font may be wider, so check boxes grow as far as their group box allows.
  Label1->adjustSize();
  Label3->adjustSize();
  for (auto *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7}) {
    box->setChecked(true);
    const int room = box->parentWidget()->width() - box->x() - Scaled(4);
    if (box->width() < box->sizeHint().width())
      box->resize(std::min(box->sizeHint().width(), room), box->height());
  }
  for (auto *button : {Button1, Button2, Button3, Button4}) {
    // Outside a dialog Qt's buttons ignore Enter; this makes Enter press the
    // focused button without making any button the window's default.
    button->setAutoDefault(true);
    button->setFocusPolicy(Qt::StrongFocus);
  }

  QWidget *const order[] = {Edit1,     Button1,   Button4,   Edit2,     Button2,
                            Button3,   CheckBox2, CheckBox3, CheckBox1, CheckBox6,
                            CheckBox5, CheckBox4, CheckBox7};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    setTabOrder(order[i], order[i + 1]);

  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { Guarded([this] { Button3Click(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(); }); });
  Edit1->installEventFilter(this);

  Edit1->setFocus();
}

int TForm1::Scaled(int pixels) const { return qRound(pixels * scale_); }

void TForm1::Place(QWidget *control, int left, int top, int width, int height) const {
  control->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
    Guarded([this] { Button4Click(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

ConversionOptions TForm1::OptionsFromControls() const {
  ConversionOptions options;
  // The core takes paths as UTF-8 (Qt's file-name encoding on Unix, widened
  // again on Windows); the comment as UTF-8, so the COMMENT length counts bytes.
  options.SourceFile = Edit1->text().toStdString();
  options.CommonComment = Edit2->text().toStdString();
  options.PutSerialSent = CheckBox2->isChecked();
  options.PutSerialReceived = CheckBox3->isChecked();
  options.PutWwl = CheckBox1->isChecked();
  options.CommentUsedCall = CheckBox6->isChecked();
  options.CommentOwnQth = CheckBox5->isChecked();
  options.CommentOwnWwl = CheckBox4->isChecked();
  options.CommentQrb = CheckBox7->isChecked();
  return options;
}

void TForm1::Button1Click() { RunConversion(OptionsFromControls(), *this); }

void TForm1::Button2Click() {
  ShowInformationBox("This program is designed to convert EDI file\n"
                     "to ADIF file designed for DX4WIN.\n"
                     " Valid frequencies are from 6m to 3cm. \n"
                     "\n"
                     "\n"
                     "VELMORA " VELMORA_VERSION ", EDI to ADIF converter");
}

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
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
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
  nextRepaint_ = 0;
}

void TForm1::SetProgressMax(std::int32_t maximum) {
  // The run refuses negative counts before they get here.
  ProgressBar1->setMaximum(maximum);
  nextRepaint_ = 0;
}

void TForm1::SetProgressPosition(std::int32_t position) {
  // setValue costs about a microsecond even when nothing is repainted, and a
  // run of a million records calls this a million times, so only positions
  // that change the bar's filled pixels are passed on, and always the last.
  // Positions only grow during a run: one comparison per record.
  if (position < nextRepaint_)
    return;
  ProgressBar1->setValue(position);
  const std::int64_t maximum = ProgressBar1->maximum();
  const std::int64_t width = ProgressBar1->width();
  if (maximum <= 0 || width <= 0) { // no pixels to follow: only the end
    nextRepaint_ = position < maximum ? maximum : std::numeric_limits<std::int64_t>::max();
    return;
  }
  // position * width / maximum pixels are filled; one more from the first
  // position with (filled + 1) * maximum <= position * width. That is never
  // past the maximum, so the last position always gets through.
  const std::int64_t filled = position * width / maximum;
  nextRepaint_ = ((filled + 1) * maximum + width - 1) / width;
}

void TForm1::HideProgress() {
  delete ProgressBar1;
  ProgressBar1 = nullptr;
}

void TForm1::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void TForm1::ShowErrorBox(const std::string &text) {
  ShowBox(QMessageBox::Critical, QStringLiteral("Error"), FromCoreText(text));
}

void TForm1::ShowInformationBox(const std::string &text) {
  ShowBox(QMessageBox::Information, QStringLiteral("Information"), FromCoreText(text));
}

void TForm1::ShowPlainBox(const std::string &text) {
  ShowBox(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), FromCoreText(text));
}

} // namespace velmora
