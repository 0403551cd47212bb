// The way back's window as the flow's view: what its widgets hold and show,
// a row per EDI log written (Open folder, Show the log), and what is kept
// in the program's settings.
#include "ui/qt/way_back_window.h"

#include "ui/qt/check_window.h"

#include "ui/form/form.h"
#include "ui/form/way_back_elements.h"
#include "ui/qt/main_window.h"

#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {
namespace {

QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

// An empty text means no error: the label is hidden as well as emptied, so callers clear an error
// by passing an empty string.
void ShowError(QLabel *label, const QString &text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
}

// Under the window's own settings, in a group of the way back's.
QString KeptKey(const std::string &name) { return Text(std::string(form::kKeptGroup) + "/" + name); }

// A log's text in a window of its own; Escape closes it.
void ShowTheLog(QWidget *parent, const QString &path) {
  QFile file(path);
  QDialog dialog(parent);
  dialog.setWindowTitle(QFileInfo(path).fileName());
  auto *text = new QPlainTextEdit(&dialog);
  text->setReadOnly(true);
  text->setObjectName(QStringLiteral("logText"));
  // Read as Latin-1, one character for each byte; if the open fails, the sentence naming the path
  // takes the log's place.
  text->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll())
                                                    : QStringLiteral("Cannot read \"%1\".").arg(path));
  auto *column = new QVBoxLayout(&dialog);
  column->addWidget(text);
  dialog.resize(parent->width() * 4 / 5, parent->height() * 3 / 4);
  dialog.exec();
}

} // namespace

// The name, then the patterns separated by spaces inside parentheses, which is how QFileDialog
// tells the label from the patterns it matches.
QString NameFilter(const form::FileFilter &filter) {
  QStringList patterns;
  for (const char *pattern : filter.patterns)
    patterns << QString::fromUtf8(pattern);
  return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.name), patterns.join(QLatin1Char(' ')));
}

namespace names = form::way_back;

// The one place where a header key becomes a widget; the methods below that take a key reach their
// line edit through it, so the key must be one that the form was built with.
QLineEdit *WayBackWindow::Field(const std::string &key) const {
  return form_.Get<QLineEdit>(form::FieldName(key));
}

std::string WayBackWindow::FieldText(const std::string &key) const { return Field(key)->text().toStdString(); }
std::string WayBackWindow::FromText() const { return from_->text().toStdString(); }
std::string WayBackWindow::ToText() const { return to_->text().toStdString(); }

// Empty lines are kept: "a", a blank line and "b" give three entries, and an empty box gives one
// empty string, not an empty list.
std::vector<std::string> WayBackWindow::RemarkLines() const {
  std::vector<std::string> lines;
  for (const QString &line : form_.Get<QPlainTextEdit>(names::kRemarks)->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(line.toStdString());
  return lines;
}

std::size_t WayBackWindow::ScoringShown() const {
  // A combo box with nothing selected reports -1, which would become a huge number as std::size_t;
  // it is taken as the first choice, 0.
  return static_cast<std::size_t>(std::max(form_.Get<QComboBox>(names::kScoring)->currentIndex(), 0));
}

std::string WayBackWindow::MultiplierText() const {
  return std::to_string(form_.Get<QSpinBox>(names::kMultiplier)->value());
}

std::string WayBackWindow::FolderText() const { return form_.Get<QLineEdit>(names::kFolder)->text().toStdString(); }
// setText does not emit textEdited, the signal Connect listens to, so a folder set here does not
// come back as an edit by the user. SetFieldText and SetPeriod rely on the same difference.
void WayBackWindow::SetFolder(const std::string &folder) { form_.Get<QLineEdit>(names::kFolder)->setText(Text(folder)); }

void WayBackWindow::SetFieldText(const std::string &key, const std::string &text) { Field(key)->setText(Text(text)); }

// Label, field property and accessible description change together, and an empty error resets all
// three.
void WayBackWindow::ShowFieldError(const std::string &key, const std::string &error) {
  ShowError(form_.Get<QLabel>(form::ErrorName(key)), Text(error));
  Field(key)->setProperty("invalid", !error.empty());
  Field(key)->setAccessibleDescription(Text(error)); // read with the field
}

// A placeholder shows only while the field is empty and is not part of its text, so FieldText does
// not return a hint.
void WayBackWindow::SetFieldHint(const std::string &key, const std::string &hint) {
  Field(key)->setPlaceholderText(Text(hint));
}

void WayBackWindow::SetSuggestions(const std::string &key, const std::vector<std::string> &suggestions) {
  QStringList texts;
  for (const std::string &suggestion : suggestions)
    texts << Text(suggestion);
  // The completer before is retired so that repeated calls do not pile them up; the new one is a
  // child of its field and goes with it.
  if (QCompleter *before = Field(key)->completer())
    before->deleteLater();
  Field(key)->setCompleter(new QCompleter(texts, Field(key)));
}

// Unlike ShowFieldError this leaves the field's "invalid" property alone: a warning is shown
// without marking the entry as wrong.
void WayBackWindow::ShowWarning(const std::string &key, const std::string &text) {
  auto *warning = form_.Get<QLabel>(form::WarningName(key));
  warning->setText(Text(text));
  warning->setVisible(!text.empty());
}

void WayBackWindow::SetRemarks(const std::vector<std::string> &lines) {
  QStringList text;
  for (const std::string &line : lines)
    text << Text(line);
  // setPlainText emits textChanged, which Connect ties to OptionsEdited, so remarks set from code
  // do count as a change, unlike text set in the line edits.
  form_.Get<QPlainTextEdit>(names::kRemarks)->setPlainText(text.join(QLatin1Char('\n')));
}

// Each of the two setters signals a change only when its value differs from the one shown, so a
// call can lead to OptionsEdited twice, once or not at all. The spin box also holds the multiplier
// within its own range.
void WayBackWindow::SetScoring(std::size_t choice, int multiplier) {
  form_.Get<QComboBox>(names::kScoring)->setCurrentIndex(static_cast<int>(choice));
  form_.Get<QSpinBox>(names::kMultiplier)->setValue(multiplier);
}

// An empty problem means the log could be opened: the summary appears and Write is enabled.
// Otherwise the path stays visible above the error, with the summary hidden and Write disabled.
void WayBackWindow::ShowLog(const std::string &path, const std::string &problem) {
  path_->setText(Text(path));
  ShowError(form_.Get<QLabel>(names::kLogError), FromCoreText(problem));
  form_.Group(names::kSummary.name)->setVisible(problem.empty());
  write_->setEnabled(problem.empty());
}

// Fills the band table, then rebuilds the contest list. chosen is an index into choices, not a row
// of the list, since headings take rows too.
void WayBackWindow::ShowSummary(const std::string &line, const AdifLogSummary &summary,
                                const std::vector<form::ContestChoice> &choices, std::size_t chosen) {
  auto *bands_ = form_.Get<QTableWidget>(names::kBands);
  bands_->setRowCount(0);
  for (const BandSummary &band : summary.Bands) {
    const int row = bands_->rowCount();
    bands_->insertRow(row);
    QStringList ids;
    for (const auto &id : band.ContestIds)
      ids << Text(id);
    const QStringList cells = {Text(band.Band), QString::number(band.Qsos), Text(MinuteText(band.First)),
                               Text(MinuteText(band.Last)), ids.join(QStringLiteral(", "))};
    for (int column = 0; column < cells.size(); ++column)
      bands_->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  bands_->resizeColumnsToContents();
  form_.Get<QLabel>(names::kLogName)->setText(Text(line));
  // The table is made just high enough for its rows, up to six; more than that scroll. With a
  // header of 24 pixels, rows of 20, a frame of 1 and text lines of 16, three bands give 24 + 60 +
  // 2 + 8 = 94, and nine give 24 + 120 + 2 + 8 = 154.
  bands_->setMinimumHeight(bands_->horizontalHeader()->height() +
                           bands_->verticalHeader()->defaultSectionSize() * std::min<int>(bands_->rowCount(), 6) +
                           2 * bands_->frameWidth() + fontMetrics().height() / 2);
  bands_->setMaximumHeight(bands_->minimumHeight());
  // The choices under their headings; a heading is no choice.
  contest_->clear();
  // The cast holds as long as the combo box keeps its default model, which is a
  // QStandardItemModel; giving it another model would break the access to the headings.
  auto *model = static_cast<QStandardItemModel *>(contest_->model());
  std::string group;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // A heading is added where a named group differs from the last one, so choices of one group
    // must stand together. Groups "", A, A, B give the rows choice 0, heading A, choices 1 and 2,
    // heading B, choice 3.
    if (!choices[i].group.empty() && choices[i].group != group) {
      group = choices[i].group;
      contest_->addItem(Text(group));
      QStandardItem *heading = model->item(contest_->count() - 1);
      heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
    // The index travels as the entry's data, because rows and choices drift apart with every
    // heading: in the example above choice 3 stands in row 5.
    contest_->addItem(Text(choices[i].label), static_cast<int>(i));
  }
  // If no entry carries the index, findData returns -1 and the box shows no selection.
  contest_->setCurrentIndex(contest_->findData(static_cast<int>(chosen)));
}

void WayBackWindow::SetPeriod(const std::string &from, const std::string &to, bool editable) {
  from_->setText(Text(from));
  to_->setText(Text(to));
  from_->setEnabled(editable);
  to_->setEnabled(editable);
}

void WayBackWindow::ShowPeriodErrors(const std::string &from, const std::string &to) {
  ShowError(form_.Get<QLabel>(names::kFromError), Text(from));
  ShowError(form_.Get<QLabel>(names::kToError), Text(to));
}

// A period typed is an entry of its own at the end of the list (no choice).
void WayBackWindow::ShowChoice(std::size_t chosen, bool typed) {
  // Negative, so that it cannot match the index of a real choice; headings carry no data at all.
  constexpr int kTyped = -2;
  const int at = contest_->findData(kTyped);
  // Added only if absent, so further typing keeps a single such entry, and removed again once a
  // listed choice applies.
  if (typed && at < 0)
    contest_->addItem(QString::fromUtf8(form::kPeriodTyped), kTyped);
  else if (!typed && at >= 0)
    contest_->removeItem(at);
  contest_->setCurrentIndex(contest_->findData(typed ? kTyped : static_cast<int>(chosen)));
}

void WayBackWindow::SetStatus(const std::string &text) {
  form_.Get<QLabel>(names::kStatus)->setText(FromCoreText(text));
}
void WayBackWindow::RevealStatus() {
  auto *scroll = findChild<QScrollArea *>();
  // The order matters: the second call has the last word, so the status is in view even where the
  // table and the status do not fit together.
  scroll->ensureWidgetVisible(form_.Get<QTableWidget>(names::kLogs));
  scroll->ensureWidgetVisible(form_.Get<QLabel>(names::kStatus));
}

void WayBackWindow::ShowNotes(const std::string &text) {
  form_.Get<QLabel>(names::kNotes)->setText(FromCoreText(text));
}

// Replaces all rows with those of the given logs. notes.own is read at each log's index and must
// be at least as long as logs.
void WayBackWindow::ShowLogs(const std::vector<EdiLogWritten> &logs, const form::LogNotes &notes) {
  auto *logs_ = form_.Get<QTableWidget>(names::kLogs);
  logs_->setRowCount(0);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const EdiLogWritten &log = logs[i];
    const int row = logs_->rowCount();
    logs_->insertRow(row);
    const QString path = Text(log.Path);
    // The figures, the row's buttons, then its notes in the last column, which wraps.
    const QStringList cells = {QFileInfo(path).fileName(), Text(log.Band), QString::number(log.Qsos),
                               QString::number(log.Points), QString::number(log.Squares.size()),
                               Text(form::BestDxCall(log))};
    for (int column = 0; column < cells.size(); ++column)
      logs_->setItem(row, column, new QTableWidgetItem(cells[column]));
    // Counted from the end: with eight columns the notes are in 7, the buttons in 6, and the six
    // figures fill 0 to 5.
    const int notesColumn = logs_->columnCount() - 1, actionsColumn = notesColumn - 1;
    logs_->setItem(row, notesColumn, new QTableWidgetItem(FromCoreText(form::FoldedNotes(notes.own[i]))));
    QStringList allNotes;
    for (const auto &note : notes.own[i])
      allNotes << Text(note);
    logs_->item(row, notesColumn)->setToolTip(allNotes.join(QLatin1Char('\n')));
    auto *actions = new QWidget(logs_);
    auto *line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    // The captions come from the window's element table, and what Find returns is used without a
    // test, so these three names must stay in kWayBackElements.
    auto *folder = new QPushButton(QString::fromUtf8(form::Find(form::kWayBackElements, names::kOpenFolder)->caption),
                                   actions);
    auto *show = new QPushButton(QString::fromUtf8(form::Find(form::kWayBackElements, names::kShowLog)->caption),
                                 actions);
    auto *check = new QPushButton(QString::fromUtf8(form::Find(form::kWayBackElements, names::kCheckLog)->caption),
                                  actions);
    // Every row's buttons bear the same object names, so a search by name has to start from the
    // row's own widget to find a particular one.
    folder->setObjectName(QString::fromLatin1(names::kOpenFolder));
    show->setObjectName(QString::fromLatin1(names::kShowLog));
    check->setObjectName(QString::fromLatin1(names::kCheckLog));
    line->addWidget(folder);
    line->addWidget(show);
    line->addWidget(check);
    // Each handler keeps its own copy of the path, so it still refers to its row's log after the
    // loop has moved on.
    connect(check, &QPushButton::clicked, this, [this, path] { CheckTheLog(path); });
    connect(folder, &QPushButton::clicked, this, [path] {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    });
    connect(show, &QPushButton::clicked, this, [this, path] { ShowTheLog(this, path); });
    logs_->setCellWidget(row, actionsColumn, actions);
  }
  // The last column is left out so that long notes do not stretch it. Row heights follow the
  // widths, since the wrapping of the notes depends on how wide their column is.
  for (int column = 0; column + 1 < logs_->columnCount(); ++column)
    logs_->resizeColumnToContents(column);
  logs_->resizeRowsToContents();
}

// The log's findings in the check's window, as the run scored it.
void WayBackWindow::CheckTheLog(const QString &path) {
  CheckWindow::Raise(check_, *this).OpenLogAs(path, form::CheckOptionsOfRun(Options(), path.toStdString()));
}

void WayBackWindow::FocusField(const std::string &key) { Field(key)->setFocus(); }

void WayBackWindow::Focus(form::WayBackPlace place) {
  using Place = form::WayBackPlace;
  // The casts give the branches one common type, which the conditional operator needs. A place not
  // listed here leads to the contest list.
  QWidget *widget = place == Place::Path         ? static_cast<QWidget *>(path_)
                    : place == Place::From       ? static_cast<QWidget *>(from_)
                    : place == Place::To         ? static_cast<QWidget *>(to_)
                    : place == Place::Multiplier ? form_.Widget(names::kMultiplier)
                    : place == Place::Folder     ? form_.Widget(names::kFolder)
                                                 : static_cast<QWidget *>(contest_);
  widget->setFocus();
}

std::string WayBackWindow::Kept(const std::string &name) const {
  // A name that was not kept gives an empty string, so the caller cannot tell it from an empty
  // value that was.
  return kept_.value(KeptKey(name)).toString().toStdString();
}
void WayBackWindow::Keep(const std::string &name, const std::string &value) {
  kept_.setValue(KeptKey(name), Text(value));
}
// Removing the group drops every key below it, which covers whatever Keep stored, because KeptKey
// puts each name in that group.
void WayBackWindow::ForgetKept() { kept_.remove(QString::fromLatin1(form::kKeptGroup)); }

} // namespace velmora
