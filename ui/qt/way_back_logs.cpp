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
  QFile file(path);
  QDialog dialog(parent);
  dialog.setWindowTitle(QFileInfo(path).fileName());
  auto *text = new QPlainTextEdit(&dialog);
  text->setReadOnly(true);
  text->setObjectName(QStringLiteral("logText"));
  text->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll())
                                                    : QStringLiteral("Cannot read \"%1\".").arg(path));
  auto *column = new QVBoxLayout(&dialog);
  column->addWidget(text);
  dialog.resize(parent->width() * 4 / 5, parent->height() * 3 / 4);
  dialog.exec();
}

// The first notes of a log, the rest counted: the row stays one line.
QString FoldedNotes(const std::vector<std::string> &notes) {
  constexpr std::size_t kShown = 3;
  QStringList shown;
  for (std::size_t i = 0; i < notes.size() && i < kShown; ++i)
    shown << Text(notes[i]).replace(QStringLiteral("(--scoring mgm scores them)"),
                                    QStringLiteral("(mgm scoring scores them)"));
  if (notes.size() > kShown)
    shown << QStringLiteral("and %1 more").arg(notes.size() - kShown);
  return shown.join(QStringLiteral("; "));
}

} // namespace

EdiRunOptions WayBackWindow::Options() const {
  EdiRunOptions options;
  options.SourceFile = source_.toStdString();
  options.TemplateKeys = header_->TemplateKeys();
  options.Settings = header_->Settings();
  options.Remarks = header_->Remarks();
  if (const form::ContestChoice *choice = Chosen()) {
    using Kind = form::ContestChoice::Kind;
    if (choice->kind == Kind::Period || choice->kind == Kind::Year) {
      options.From = form::TypedMoment(from_->text().toStdString());
      options.To = form::TypedMoment(to_->text().toStdString());
    } else if (choice->kind == Kind::ContestId) {
      options.ContestId = choice->contestId;
    }
  }
  options.Scoring = header_->Scoring();
  options.BandMultiplier = header_->Multiplier();
  options.Version = VELMORA_VERSION;
  return options;
}

void WayBackWindow::Write() {
  if (!summary_)
    return;
  QWidget *invalid = CheckPeriod();
  if (invalid == nullptr)
    invalid = header_->FirstInvalid();
  if (invalid != nullptr) {
    invalid->setFocus();
    status_->setText(QStringLiteral("Nothing written: mend the field marked."));
    return;
  }
  logs_->setRowCount(0);
  notes_->clear();
  EdiRunResult result;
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

void WayBackWindow::ShowRefusal(const EdiRunResult &result) {
  if (result.What == EdiRunResult::Outcome::MissingKey) {
    // The window's words, at the field that wants them.
    const bool call = result.Message.find("(PCall)") != std::string::npos;
    const char *key = call ? "PCall" : "PWWLo";
    header_->ShowError(key, call ? QStringLiteral("The ADIF log gives no own call: type it here.")
                                 : QStringLiteral("The ADIF log gives no 6-character own locator: type it here."));
    header_->Field(key)->setFocus();
    status_->setText(QStringLiteral("Nothing written: %1 is missing.")
                         .arg(call ? QStringLiteral("the own call") : QStringLiteral("the own locator")));
    return;
  }
  if (!result.Details.empty()) {
    QStringList periods;
    for (const auto &line : result.Details)
      periods << Text(line);
    status_->setText(QStringLiteral("Nothing written: \"%1\" holds QSOs of more than one contest. Choose one "
                                    "of its periods or a contest ID under Contest.")
                         .arg(QFileInfo(source_).fileName()));
    notes_->setText(periods.join(QLatin1Char('\n')));
    contest_->setFocus();
    return;
  }
  status_->setText(QStringLiteral("Nothing written: ") + FromCoreText(result.Message));
}

void WayBackWindow::ShowLogs(const EdiRunResult &result) {
  // A note that names a log goes with its row.
  std::vector<std::vector<std::string>> own(result.Logs.size());
  QStringList general;
  for (const std::string &note : result.Notes) {
    bool placed = false;
    for (std::size_t i = 0; i < result.Logs.size() && !placed; ++i) {
      const std::string &path = result.Logs[i].Path;
      const std::string prefix = path.substr(FileNameStart(path)) + ": ";
      if (note.starts_with(prefix)) {
        own[i].push_back(note.substr(prefix.size()));
        placed = true;
      }
    }
    if (!placed)
      general << FromCoreText(note);
  }
  notes_->setText(general.join(QLatin1Char('\n')));
  QStringList written;
  for (std::size_t i = 0; i < result.Logs.size(); ++i) {
    const EdiLogWritten &log = result.Logs[i];
    const int row = logs_->rowCount();
    logs_->insertRow(row);
    const QString path = Text(log.Path);
    const std::size_t semicolon = log.BestDx.find(';');
    const QStringList cells = {QFileInfo(path).fileName(), Text(log.Band), QString::number(log.Qsos),
                               QString::number(log.Points), QString::number(log.Squares.size()),
                               Text(log.BestDx.substr(0, semicolon)), FoldedNotes(own[i])};
    for (int column = 0; column < cells.size(); ++column)
      logs_->setItem(row, column, new QTableWidgetItem(cells[column]));
    QStringList allNotes;
    for (const auto &note : own[i])
      allNotes << Text(note);
    logs_->item(row, 6)->setToolTip(allNotes.join(QLatin1Char('\n')));
    auto *actions = new QWidget(logs_);
    auto *line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    auto *folder = new QPushButton(QStringLiteral("Open folder"), actions);
    auto *show = new QPushButton(QStringLiteral("Show the log"), actions);
    folder->setObjectName(QStringLiteral("openFolder"));
    show->setObjectName(QStringLiteral("showLog"));
    line->addWidget(folder);
    line->addWidget(show);
    connect(folder, &QPushButton::clicked, this, [path] {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
    connect(show, &QPushButton::clicked, this, [this, path] { ShowTheLog(this, path); });
    logs_->setCellWidget(row, 7, actions);
    written << QStringLiteral("%1 %2 QSOs").arg(Text(log.Band)).arg(log.Qsos);
  }
  logs_->resizeColumnsToContents();
  logs_->resizeRowsToContents();
  status_->setText(QStringLiteral("%1 written from %2: %3.")
                       .arg(result.Logs.size() == 1 ? QStringLiteral("1 EDI log")
                                                    : QStringLiteral("%1 EDI logs").arg(result.Logs.size()))
                       .arg(QFileInfo(source_).fileName())
                       .arg(written.join(QStringLiteral(", "))));
}

// A change of the header or the contest after a run: its rows are not what
// the form now says.
void WayBackWindow::Outdate() {
  if (logs_->rowCount() == 0)
    return;
  logs_->setRowCount(0);
  notes_->clear();
  status_->setText(QStringLiteral("The header or the contest changed: write the EDI logs again."));
}

void WayBackWindow::FillFromEdiLog() {
  QFileDialog dialog(this, QString::fromUtf8(form::kFillFromEdiLog));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("EDI logs (*.edi)"), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const QString path = dialog.selectedFiles().constFirst();
  if (!BeginsAsEdiLog(path.toStdString())) {
    status_->setText(QStringLiteral("\"%1\" is not an EDI log: it has no [REG1TEST] line.")
                         .arg(QFileInfo(path).fileName()));
    return;
  }
  header_->FillFrom(ReadEdiHeaderTemplate(path.toStdString()));
  status_->setText(QStringLiteral("The header of %1 filled the form.").arg(QFileInfo(path).fileName()));
}

void WayBackWindow::ForgetDetails() {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(form::kForgetDetails),
                  QString::fromUtf8(form::kForgetQuestion), QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  if (box.exec() != QMessageBox::Yes)
    return;
  header_->Forget();
  status_->setText(QStringLiteral("Your details are no longer kept."));
}

} // namespace velmora
