/*
 * Builds the way back's window from its element table and turns what the user does there into
 * calls on the flow. The constructor creates the widgets, looks up those it uses often, connects
 * the signals and only then restores the kept state. A log arrives by the path field, the file
 * dialog or a drop, and all three end in OpenLog, which hands the path to the presenter. The Write
 * button and the Enter key meet in WriteNow. Edits made by code and by the user are told apart by
 * the signal chosen for each widget, so setters and connections must be changed together.
 */
#include "ui/qt/way_back_window.h"

#include "ui/qt/application.h"

#include "ui/form/form.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"
#include "ui/form/way_back_elements.h"
#include "ui/qt/main_window.h"

#include <QComboBox>
#include <QCompleter>
#include <QAbstractItemView>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {
namespace {

QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

// Only the first URL counts: if it is not a local file the result is empty, even when later ones
// are.
QString FirstFile(const QMimeData *data) {
  const QList<QUrl> urls = data->urls();
  return !urls.isEmpty() && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

} // namespace

// BuildScrolled has to come before the lookups, since they find the widgets it creates, and
// Connect before Restore, so that the handlers are in place for changes made while restoring.
WayBackWindow::WayBackWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      kept_(QString::fromLatin1(form::kSettingsOrganisation), QString::fromLatin1(form::kSettingsApplication)) {
  namespace names = form::way_back;
  setObjectName(QStringLiteral("WayBack"));
  setWindowTitle(QString::fromUtf8(form::kWayBackTitle));
  form_.BuildScrolled(form::kWayBackElements, this);
  path_ = form_.Get<QLineEdit>(names::kPath);
  contest_ = form_.Get<QComboBox>(names::kContest);
  from_ = form_.Get<QLineEdit>(names::kFrom);
  to_ = form_.Get<QLineEdit>(names::kTo);
  write_ = form_.Get<QPushButton>(names::kWrite);
  // There is no log yet; ShowLog enables the button once one opens without a problem.
  write_->setEnabled(false);
  form_.Group(names::kSummary.name)->hide();
  // A first limit of 14 text lines; ShowSummary sets the exact height when there are bands to
  // show.
  form_.Get<QTableWidget>(names::kBands)->setMaximumHeight(fontMetrics().height() * 14);
  Connect();
  setAcceptDrops(true);
  // On the screen, scrolling where it is small (a scale of 2 on 1280x800).
  const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  // The size follows the font but leaves a margin on the screen. With characters of 7 pixels and
  // lines of 16 it would be 770 by 768; on an available area of 1280 by 800 the height is cut to
  // 720.
  resize(std::min(fontMetrics().averageCharWidth() * 110, room.width() - 40),
         std::min(fontMetrics().height() * 48, room.height() - 80));
  Restore();
  path_->setFocus();
}

void WayBackWindow::Connect() {
  namespace names = form::way_back;
  const auto clicked = [this](const char *name, auto action) {
    connect(form_.Get<QPushButton>(name), &QPushButton::clicked, this, action);
  };
  clicked(names::kBrowse, [this] { Browse(); });
  clicked(names::kChooseFolder, [this] { ChooseFolder(); });
  connect(form_.Get<QLineEdit>(names::kFolder), &QLineEdit::textEdited, this, [this] { OptionsEdited(); });
  // Guarded because reading the chosen file can fail, and an exception must not pass through Qt's
  // signal handling.
  clicked(names::kFill, [this] { Guarded([this] { FillFromEdiLog(); }); });
  clicked(names::kForget, [this] { ForgetDetails(); });
  clicked(names::kWrite, [this] { WriteNow(); });
  connect(path_, &QLineEdit::returnPressed, this, [this] { OpenLog(path_->text()); });
  connect(contest_, &QComboBox::activated, this, [this] {
    // An entry without data, such as a group heading, is ignored; otherwise the data is the index
    // of the choice, not its row.
    if (const QVariant index = contest_->currentData(); index.isValid())
      ChooseContest(static_cast<std::size_t>(index.toInt()));
  });
  // textEdited fires for typing but not for setText, so filling these fields from code does not
  // count as an edit.
  for (QLineEdit *moment : {from_, to_})
    connect(moment, &QLineEdit::textEdited, this, [this] { PeriodEdited(); });
  for (const std::string &key : form::HeaderKeys())
    connect(Field(key), &QLineEdit::textEdited, this, [this, key] { FieldEdited(key); });
  // These three widgets have no signal for user edits alone in use here: theirs also fire when
  // code changes the value, so OptionsEdited must cope with being called then.
  const auto changed = [this] { OptionsEdited(); };
  connect(form_.Get<QPlainTextEdit>(names::kRemarks), &QPlainTextEdit::textChanged, this, changed);
  connect(form_.Get<QComboBox>(names::kScoring), &QComboBox::currentIndexChanged, this, changed);
  connect(form_.Get<QSpinBox>(names::kMultiplier), &QSpinBox::valueChanged, this, changed);
}

// The corner is remembered as well as used, because the placing is repeated in showEvent when the
// frame's size is known.
void WayBackWindow::PlaceAt(const QPoint &corner) {
  corner_ = corner;
  PlaceOnScreen(*this, corner);
}

// A field's suggestions close first: nothing stays open over the result.
void WayBackWindow::WriteNow() {
  for (QCompleter *suggestions : findChildren<QCompleter *>())
    suggestions->popup()->hide();
  Guarded([this] { Write(); });
}

// Placed again once shown, and once framed: the frame is known only then.
void WayBackWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!corner_)
    return;
  PlaceAt(*corner_);
  // A zero timer runs after the events already waiting. The corner is then dropped, so showing the
  // window again later leaves it where the user has moved it.
  QTimer::singleShot(0, this, [this] {
    if (corner_)
      PlaceAt(*corner_);
    corner_.reset();
  });
}

// Runs a dialog and gives the focus back to the widget that had it, which is noted before exec
// because the dialog takes it over. The result is true only for an accepted dialog.
bool WayBackWindow::Run(QDialog &dialog) {
  QWidget *focus = focusWidget();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  activateWindow();
  if (focus != nullptr)
    focus->setFocus();
  return accepted;
}

void WayBackWindow::Browse() {
  QFileDialog dialog(this, QString::fromUtf8(form::kLogGroup));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({NameFilter(form::kAdifFilter), NameFilter(form::kAllFiles)});
  if (!path_->text().isEmpty())
    dialog.selectFile(path_->text());
  if (Run(dialog) && !dialog.selectedFiles().isEmpty())
    OpenLog(dialog.selectedFiles().constFirst());
}

void WayBackWindow::dragEnterEvent(QDragEnterEvent *event) {
  if (!FirstFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void WayBackWindow::dropEvent(QDropEvent *event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  const QString file = FirstFile(event->mimeData());
  if (file.isEmpty())
    return;
  event->acceptProposedAction();
  OpenLog(file);
  // Set after OpenLog, so that this note is the last thing written to the status. The count
  // includes the opened file: of three dropped, the first is opened and 3 is passed on.
  if (urls.size() > 1)
    form_.Get<QLabel>(form::way_back::kStatus)->setText(Text(form::DroppedFilesNote(QFileInfo(file).fileName().toStdString(),
                                                 static_cast<std::size_t>(urls.size()))));
}

void WayBackWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape)
    close();
  else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() != path_)
    WriteNow();
  else
    QWidget::keyPressEvent(event);
}

void WayBackWindow::OpenLog(const QString &path) { WayBackPresenter::OpenLog(path.toStdString()); }

void WayBackWindow::FillFromEdiLog() {
  QFileDialog dialog(this, QString::fromUtf8(form::kFillFromEdiLog));
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Without a log there is no folder to start from, and the dialog opens where Qt puts it.
  if (HasLog()) // in the log's folder, where its contest's files are
    dialog.setDirectory(QFileInfo(QString::fromStdString(Source())).absolutePath());
  dialog.setNameFilters({NameFilter(form::kEdiFilter), NameFilter(form::kAllFiles)});
  if (Run(dialog) && !dialog.selectedFiles().isEmpty())
    FillFrom(dialog.selectedFiles().constFirst().toStdString());
}

// The folder the logs go to: the one given, else the log's.
void WayBackWindow::ChooseFolder() {
  auto *folder = form_.Get<QLineEdit>(form::way_back::kFolder);
  QFileDialog dialog(this, QString::fromUtf8(form::kFolderHint));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // The dialog starts in the folder already entered, else beside the log, else at Qt's default.
  if (!folder->text().isEmpty())
    dialog.setDirectory(folder->text());
  else if (HasLog())
    dialog.setDirectory(QFileInfo(QString::fromStdString(Source())).absolutePath());
  if (Run(dialog) && !dialog.selectedFiles().isEmpty()) {
    folder->setText(dialog.selectedFiles().constFirst());
    // Called by hand, since setText does not emit the textEdited signal that reports a typed
    // folder.
    OptionsEdited();
  }
}

void WayBackWindow::ForgetDetails() {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(form::kForgetDetails),
                  QString::fromUtf8(form::kForgetQuestion), QMessageBox::Yes | QMessageBox::No, this);
  // No is the answer to both Enter and Escape, so the kept details survive a hasty key press.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  if (box.exec() == QMessageBox::Yes)
    Forget();
}

} // namespace velmora
