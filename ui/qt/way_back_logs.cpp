// The way back's window, its second half: the run's options from the form,
// Write and what it shows (a row per EDI log, a refusal in place), and the
// header filled from an EDI log or forgotten.
#include "ui/qt/way_back_window.h"

#include "conversion/conversion_error.h"
#include "conversion/edi/edi_log.h"
#include "conversion/platform/output_path.h"
#include "ui/form/form.h"
#include "ui/qt/header_form.h"
#include "ui/qt/main_window.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {
namespace {

QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

// A log's text in a window of its own; Escape closes it.
void ShowTheLog(QWidget *parent, const QString &path) {
  // The file is opened only inside the setPlainText expression below, so a file that is gone or
  // locked shows its message in the text area and the dialog still appears.
  QFile file(path);
  QDialog dialog(parent);
  dialog.setWindowTitle(QFileInfo(path).fileName());
  auto *text = new QPlainTextEdit(&dialog);
  text->setReadOnly(true);
  text->setObjectName(QStringLiteral("logText"));
  // Latin-1 gives every byte a character of its own, so no byte sequence can fail to decode.
  text->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll())
                                                    : QStringLiteral("Cannot read \"%1\".").arg(path));
  auto *column = new QVBoxLayout(&dialog);
  column->addWidget(text);
  // Sized from the parent: over a window of 1000 by 800 the dialog is 800 by 600.
  dialog.resize(parent->width() * 4 / 5, parent->height() * 3 / 4);
  dialog.exec();
}

} // namespace

// Builds the form Qt's file dialog parses, the patterns in parentheses with spaces between them: a
// filter named Logs with *.a and *.b becomes "Logs (*.a *.b)".
QString NameFilter(const form::FileFilter &filter) {
  QStringList patterns;
  for (const char *pattern : filter.patterns)
    patterns << QString::fromUtf8(pattern);
  return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.name), patterns.join(QLatin1Char(' ')));
}

// Takes the values from the widgets at the moment of the call, so Write runs with what the form
// shows then; turning them into run options is left to form::WayBackOptions.
EdiRunOptions WayBackWindow::Options() const {
  form::WayBackInput input;
  input.source = source_.toStdString();
  input.choice = Chosen();
  input.from = from_->text().toStdString();
  input.to = to_->text().toStdString();
  input.header = header_->State();
  input.remarks = header_->Remarks();
  input.scoring = header_->ScoringChoice();
  input.multiplier = header_->Multiplier();
  return form::WayBackOptions(input);
}

// Checks the form, clears the last result, runs the conversion, then shows either rows or a
// refusal. Without a summary there is nothing to write and the call does nothing.
void WayBackWindow::Write() {
  if (!summary_)
    return;
  // The period comes first: the header is asked for its first invalid field only when the period
  // has none, so the focus goes to a single field.
  QWidget *invalid = CheckPeriod();
  if (invalid == nullptr)
    invalid = header_->FirstInvalid();
  if (invalid != nullptr) {
    invalid->setFocus();
    status_->setText(Text(form::kMendTheField));
    return;
  }
  // Cleared before the run, so that a run that throws or is refused leaves no rows of an earlier
  // one beside its message.
  logs_->setRowCount(0);
  notes_->clear();
  EdiRunResult result;
  // Options() is called inside the try as well, so a failure while the options are put together
  // ends in the status line just like one from the run.
  try {
    result = RunEdiConversion(Options());
  } catch (const std::exception &error) {
    status_->setText(FromCoreText(ApplicationErrorText(error)));
    return;
  }
  if (result.What == EdiRunResult::Outcome::Written)
    ShowLogs(result);
  else
    ShowRefusal(result);
}

// The status is set in every case. A refusal that names a header field also marks and focuses that
// field; one about the contest puts its details in the notes and focuses the contest; any other
// leaves the focus alone.
void WayBackWindow::ShowRefusal(const EdiRunResult &result) {
  const form::Refusal refusal = form::RefusalOf(QFileInfo(source_).fileName().toStdString(), result);
  status_->setText(FromCoreText(refusal.status));
  if (!refusal.fieldKey.empty()) {
    // The window's words, at the field that wants them.
    header_->ShowError(refusal.fieldKey, Text(refusal.fieldError));
    header_->Field(refusal.fieldKey)->setFocus();
  } else if (refusal.atContest) {
    notes_->setText(FromCoreText(refusal.details));
    contest_->setFocus();
  }
}

// Notes on the run as a whole go to the label and each log's own notes to its row. notes.own is
// read with the index of result.Logs, so the two must run in the same order and own must have an
// entry for each log.
void WayBackWindow::ShowLogs(const EdiRunResult &result) {
  const form::LogNotes notes = form::SplitNotes(result);
  const auto &own = notes.own;
  QStringList general;
  for (const std::string &note : notes.general)
    general << FromCoreText(note);
  notes_->setText(general.join(QLatin1Char('\n')));
  for (std::size_t i = 0; i < result.Logs.size(); ++i) {
    const EdiLogWritten &log = result.Logs[i];
    const int row = logs_->rowCount();
    logs_->insertRow(row);
    const QString path = Text(log.Path);
    // The order here is the column order: seven cells fill columns 0 to 6, the folded notes in
    // column 6, and the buttons take column 7. A new cell shifts the two fixed numbers below.
    const QStringList cells = {QFileInfo(path).fileName(), Text(log.Band), QString::number(log.Qsos),
                               QString::number(log.Points), QString::number(log.Squares.size()),
                               Text(form::BestDxCall(log)), FromCoreText(form::FoldedNotes(own[i]))};
    for (int column = 0; column < cells.size(); ++column)
      logs_->setItem(row, column, new QTableWidgetItem(cells[column]));
    QStringList allNotes;
    for (const auto &note : own[i])
      allNotes << Text(note);
    // The cell holds the notes folded; the tooltip gives them in full, one to a line.
    logs_->item(row, 6)->setToolTip(allNotes.join(QLatin1Char('\n')));
    auto *actions = new QWidget(logs_);
    auto *line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    auto *folder = new QPushButton(Text(form::kOpenFolder), actions);
    auto *show = new QPushButton(Text(form::kShowTheLog), actions);
    folder->setObjectName(QStringLiteral("openFolder"));
    show->setObjectName(QStringLiteral("showLog"));
    line->addWidget(folder);
    line->addWidget(show);
    // The path is captured by value, because the loop's variable is gone by the time the button is
    // clicked.
    connect(folder, &QPushButton::clicked, this, [path] {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
    connect(show, &QPushButton::clicked, this, [this, path] { ShowTheLog(this, path); });
    logs_->setCellWidget(row, 7, actions);
  }
  // Sized once after the last row, when all the contents that decide the widths are there.
  logs_->resizeColumnsToContents();
  logs_->resizeRowsToContents();
  status_->setText(FromCoreText(form::WrittenStatus(QFileInfo(source_).fileName().toStdString(), result)));
}

// A change of the header or the contest after a run: its rows are not what
// the form now says.
void WayBackWindow::Outdate() {
  // With no rows there is no result to outdate, so the notes and the status keep what they say.
  if (logs_->rowCount() == 0)
    return;
  logs_->setRowCount(0);
  notes_->clear();
  status_->setText(Text(form::kOutdated));
}

void WayBackWindow::FillFromEdiLog() {
  QFileDialog dialog(this, QString::fromUtf8(form::kFillFromEdiLog));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({NameFilter(form::kEdiFilter), NameFilter(form::kAllFiles)});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const QString path = dialog.selectedFiles().constFirst();
  // Tested before anything is read into the form: a file of another kind changes only the status
  // line, and the header keeps its values.
  if (!BeginsAsEdiLog(path.toStdString())) {
    status_->setText(FromCoreText(form::NotAnEdiLog(QFileInfo(path).fileName().toStdString())));
    return;
  }
  header_->FillFrom(ReadEdiHeaderTemplate(path.toStdString()));
  status_->setText(FromCoreText(form::FilledStatus(QFileInfo(path).fileName().toStdString())));
}

void WayBackWindow::ForgetDetails() {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(form::kForgetDetails),
                  QString::fromUtf8(form::kForgetQuestion), QMessageBox::Yes | QMessageBox::No, this);
  // Enter and Escape both answer No, so forgetting takes a deliberate Yes.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  if (box.exec() != QMessageBox::Yes)
    return;
  header_->Forget();
  status_->setText(Text(form::kForgotten));
}

} // namespace velmora
