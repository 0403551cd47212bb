/*
 * Puts the check of a log on the screen. The constructor builds the controls from
 * form::kCheckElements, and Connect ties them to actions such as Open, ChooseContest and Mend.
 * Results come back through the Show and Set methods, while ScoringShown, MultiplierText and
 * SortShown read the user's choices. Two flags link these directions: setting_ keeps values set by
 * the program from counting as edits, and cancelled_ carries a click on Cancel into the result of
 * ShowProgress.
 */
#include "ui/qt/check_window.h"

#include "ui/qt/application.h"

#include "ui/form/check_form.h"
#include "ui/form/form.h"
#include "ui/qt/main_window.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

namespace velmora {
namespace {

namespace names = form::check;

QString Text(const std::string &utf8) { return FromCoreText(utf8); }

QString FirstFile(const QMimeData *data) {
  // Only the first URL counts. An empty list or a URL that is no local file gives an empty string,
  // which both drag handlers take as nothing to open.
  const QList<QUrl> urls = data->urls();
  return !urls.isEmpty() && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

void SetRow(QTableWidget *table, int row, const std::vector<QString> &cells, bool marked) {
  for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
    auto *item = new QTableWidgetItem(cells[static_cast<std::size_t>(column)]);
    QFont font = item->font();
    font.setBold(marked); // a difference: in bold, and said in words beside
    item->setFont(font);
    // The table takes ownership of the item and deletes the one it replaces, so rows can be filled
    // again and again. The row must already exist through setRowCount.
    table->setItem(row, column, item);
  }
}

} // namespace

CheckWindow::CheckWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Check"));
  setWindowTitle(QString::fromUtf8(form::kCheckTitle));
  // Has to come before every Get below, which finds only widgets that are already built.
  form_.BuildScrolled(form::kCheckElements, this);
  path_ = form_.Get<QLineEdit>(names::kPath);
  contest_ = form_.Get<QComboBox>(names::kContest);
  // The columns as wide as the table gives them, in average characters.
  for (const char *name : {names::kTotals, names::kFindings}) {
    // Widths are counted in characters: 10 with an average character of 7 pixels makes a column of
    // 70.
    const form::Element *element = form::Find(form::kCheckElements, name);
    auto *table = form_.Get<QTableWidget>(name);
    for (std::size_t column = 0; column < element->widths.size(); ++column)
      table->setColumnWidth(static_cast<int>(column), element->widths[column] * fontMetrics().averageCharWidth());
  }
  // ShowPattern brings this button back when there is a rule to use, and ShowProgress brings back
  // Cancel during a long check.
  form_.Get<QPushButton>(names::kUseRule)->hide();
  form_.Get<QPushButton>(names::kCancel)->hide();
  form_.Get<QLabel>(names::kStatus)->setText(QString::fromUtf8(form::kNoLogYet));
  Connect();
  setAcceptDrops(true);
  const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  resize(std::min(fontMetrics().averageCharWidth() * 120, room.width() - 40),
         std::min(fontMetrics().height() * 50, room.height() - 80));
  path_->setFocus();
}

void CheckWindow::Connect() {
  const auto clicked = [this](const char *name, auto action) {
    // Each action runs inside Guarded, so a failure ends in the error box and does not pass
    // through Qt's signal code.
    connect(form_.Get<QPushButton>(name), &QPushButton::clicked, this, [action] { Guarded(action); });
  };
  clicked(names::kBrowse, [this] { Browse(); });
  clicked(names::kUseRule, [this] { UsePattern(); });
  clicked(names::kUnfold, [this] { ToggleFold(); });
  clicked(names::kShowLine, [this] { ShowLineOfRow(ChosenRow()); });
  clicked(names::kMend, [this] { Mend(); });
  // Only sets the flag. The click arrives while ShowProgress handles events, and the check learns
  // of it from that call's result.
  connect(form_.Get<QPushButton>(names::kCancel), &QPushButton::clicked, this, [this] { cancelled_ = true; });
  connect(path_, &QLineEdit::returnPressed, this, [this] { OpenLog(path_->text()); });
  // activated comes only from the user's own choice, so ShowContests can refill the list without
  // setting off ChooseContest.
  connect(contest_, &QComboBox::activated, this, [this](int index) {
    Guarded([this, index] { ChooseContest(static_cast<std::size_t>(index)); });
  });
  // Unlike activated, the two signals tied to this also come when the program sets a value, so
  // setting_ has to tell the cases apart.
  const auto changed = [this] {
    if (!setting_)
      Guarded([this] { OptionsEdited(); });
  };
  connect(form_.Get<QComboBox>(names::kScoring), &QComboBox::currentIndexChanged, this, changed);
  connect(form_.Get<QSpinBox>(names::kMultiplier), &QSpinBox::valueChanged, this, changed);
  connect(form_.Get<QComboBox>(names::kSort), &QComboBox::currentIndexChanged, this,
          [this] { Guarded([this] { SortEdited(); }); });
  connect(form_.Get<QTableWidget>(names::kFindings), &QTableWidget::cellActivated, this,
          [this](int row) { Guarded([this, row] { ShowLineOfRow(static_cast<std::size_t>(row)); }); });
}

void CheckWindow::OpenLog(const QString &path) {
  path_->setText(path);
  Guarded([this, path] { Open(path.toStdString()); });
}

// A long log: the bar and Cancel in sight, the window's events handled
// between the check's steps.
bool CheckWindow::ShowProgress(int permille) {
  auto *bar = form_.Get<QProgressBar>(names::kProgress);
  auto *cancel = form_.Get<QPushButton>(names::kCancel);
  // A hidden bar marks the first step of a run. The flag is cleared only then, so a later step
  // cannot wipe out a click; HideProgress must end the run, or an old cancel would stop the next
  // one.
  if (!bar->isVisible()) {
    cancelled_ = false;
    bar->show();
    cancel->show();
    cancel->setFocus();
  }
  bar->setValue(permille);
  // Paints the bar and delivers a waiting click on Cancel, so cancelled_ may change before the
  // next line reads it. Handlers of other controls can run here too.
  QCoreApplication::processEvents();
  return !cancelled_;
}

void CheckWindow::HideProgress() {
  // Asked before hiding, because a hidden button no longer has the focus. Without handing it on,
  // the keyboard would be left wherever Qt moves it.
  const bool focused = form_.Get<QPushButton>(names::kCancel)->hasFocus();
  form_.Get<QProgressBar>(names::kProgress)->hide();
  form_.Get<QPushButton>(names::kCancel)->hide();
  if (focused)
    path_->setFocus();
}

CheckWindow &CheckWindow::Raise(QPointer<CheckWindow> &window, const QWidget &owner) {
  // The window deletes itself on closing and QPointer then turns null, so a closed window is made
  // anew, while an open one keeps its log and is only brought forward.
  if (window == nullptr) {
    window = new CheckWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFont(owner.font());
    window->setWindowIcon(owner.windowIcon());
    PlaceOnScreen(*window, owner.frameGeometry().topLeft());
  }
  window->show();
  window->raise();
  window->activateWindow();
  return *window;
}

void CheckWindow::OpenLogAs(const QString &path, const CheckOptions &written) {
  path_->setText(path);
  // Capturing written by reference is sound because Guarded runs the command before it returns.
  Guarded([this, path, &written] { OpenAs(path.toStdString(), written); });
}

void CheckWindow::Browse() {
  const QString path = QFileDialog::getOpenFileName(this, QString::fromUtf8(form::kCheckTitle), path_->text(),
                                                    QStringLiteral("EDI logs (*.edi);;All files (*)"));
  // A cancelled dialog gives an empty path, and the log shown stays as it is.
  if (!path.isEmpty())
    OpenLog(path);
}

std::size_t CheckWindow::ChosenRow() const {
  const int row = form_.Get<QTableWidget>(names::kFindings)->currentRow();
  // currentRow() is -1 when no row is chosen; the first row then stands in. An empty table gives 0
  // as well, though it has no such row.
  return row < 0 ? 0 : static_cast<std::size_t>(row);
}

void CheckWindow::dragEnterEvent(QDragEnterEvent *event) {
  if (!FirstFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void CheckWindow::dropEvent(QDropEvent *event) {
  const QString path = FirstFile(event->mimeData());
  if (path.isEmpty())
    return;
  event->acceptProposedAction();
  OpenLog(path);
}

std::size_t CheckWindow::ScoringShown() const {
  // No choice is index -1, which as a std::size_t would become a huge number; max turns it into
  // the first entry.
  return static_cast<std::size_t>(std::max(0, form_.Get<QComboBox>(names::kScoring)->currentIndex()));
}

std::string CheckWindow::MultiplierText() const {
  return std::to_string(form_.Get<QSpinBox>(names::kMultiplier)->value());
}

std::size_t CheckWindow::SortShown() const {
  return static_cast<std::size_t>(std::max(0, form_.Get<QComboBox>(names::kSort)->currentIndex()));
}

void CheckWindow::ShowLog(const std::string &path, const std::string &problem) {
  path_->setText(QString::fromStdString(path));
  auto *error = form_.Get<QLabel>(names::kLogError);
  error->setText(Text(problem));
  // An empty problem means the log was read: the error disappears and Mend becomes available. Any
  // text does the opposite.
  error->setVisible(!problem.empty());
  form_.Get<QPushButton>(names::kMend)->setEnabled(problem.empty());
}

void CheckWindow::ShowContests(const std::vector<std::string> &labels, std::size_t chosen) {
  contest_->clear();
  for (const std::string &label : labels)
    contest_->addItem(Text(label));
  contest_->setCurrentIndex(static_cast<int>(chosen));
}

void CheckWindow::SetScoring(std::size_t choice, int multiplier) {
  // Both controls signal from inside their setters, so the flag has to span the two calls.
  // Otherwise OptionsEdited would run after the first with the new scoring and the old multiplier.
  setting_ = true;
  form_.Get<QComboBox>(names::kScoring)->setCurrentIndex(static_cast<int>(choice));
  form_.Get<QSpinBox>(names::kMultiplier)->setValue(multiplier);
  setting_ = false;
}

void CheckWindow::ShowSummary(const std::string &lines, const std::vector<form::TotalRow> &totals) {
  form_.Get<QLabel>(names::kSummary)->setText(Text(lines));
  auto *table = form_.Get<QTableWidget>(names::kTotals);
  table->setRowCount(static_cast<int>(totals.size()));
  for (std::size_t row = 0; row < totals.size(); ++row) {
    const form::TotalRow &total = totals[row];
    SetRow(table, static_cast<int>(row),
           {Text(total.what), Text(total.claimed), Text(total.recomputed + (total.differs ? " (differs)" : ""))},
           total.differs);
  }
  // The width comes first, because the row heights worked out next depend on how the text wraps,
  // and the table's height is then summed from those rows.
  table->resizeColumnToContents(0); // each total's name on one line
  table->resizeRowsToContents();
  // As high as its rows, no higher: what follows stays near.
  int height = table->horizontalHeader()->height() + 2 * table->frameWidth();
  for (int row = 0; row < table->rowCount(); ++row)
    height += table->rowHeight(row);
  // A header of 24, a frame of 1 on either side and three rows of 20 give 86. The fixed height
  // also replaces the minimum set when the table was built.
  table->setFixedHeight(std::max(height, table->minimumSizeHint().height()));
  // Waits for the event loop, since the layout has not yet moved the controls to suit the new
  // height. With this as context, the call is dropped if the window goes first.
  QTimer::singleShot(0, this, [this] { RevealSummary(); });
}

// Where the window is too short for the form (a scale of 2 on a small
// screen), the summary goes to the top: it, the totals and the first
// findings in view, the log's path and the options above.
void CheckWindow::RevealSummary() {
  auto *scroll = findChild<QScrollArea *>();
  if (scroll == nullptr || scroll->widget() == nullptr)
    return;
  const auto *findings = form_.Get<QTableWidget>(names::kFindings);
  // Positions are taken within the scrolled content, so they do not depend on how far it is
  // scrolled now.
  const int summary = form_.Get<QLabel>(names::kSummary)->mapTo(scroll->widget(), QPoint(0, 0)).y();
  const int firstRows = findings->mapTo(scroll->widget(), QPoint(0, 0)).y() + findings->horizontalHeader()->height() +
                        3 * findings->verticalHeader()->defaultSectionSize();
  const int shown = scroll->verticalScrollBar()->value();
  // Scrolls only when the third finding lies below the view or the summary above it. With
  // firstRows at 900, nothing scrolled and 600 in view, a summary at 500 goes to the top, less
  // half a text line.
  if (firstRows - shown > scroll->viewport()->height() || summary < shown)
    scroll->verticalScrollBar()->setValue(summary - fontMetrics().height() / 2);
}

void CheckWindow::ShowPattern(const std::string &text, const std::string &fix) {
  auto *pattern = form_.Get<QLabel>(names::kPattern);
  // Text "A" with fix "B" reads "A (B)", and without a fix just "A". The button needs both, as
  // there must be something to apply.
  pattern->setText(Text(text.empty() ? text : text + (fix.empty() ? "" : " (" + fix + ")")));
  form_.Get<QPushButton>(names::kUseRule)->setVisible(!text.empty() && !fix.empty());
}

void CheckWindow::ShowFindings(const std::vector<form::FindingRow> &rows, bool folded) {
  auto *table = form_.Get<QTableWidget>(names::kFindings);
  table->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const form::FindingRow &row = rows[i];
    // Refused findings are in bold, but a row that stands for a fold is not, whatever its level.
    SetRow(table, static_cast<int>(i),
           {Text(row.line), Text(row.field), Text(row.severity), Text(row.text), Text(row.fix)},
           row.level == Severity::Refused && !row.fold);
  }
  table->resizeRowsToContents();
  // The button names what a click will do, not the present state: it offers to unfold while the
  // rows are folded.
  form_.Get<QPushButton>(names::kUnfold)->setText(QString::fromUtf8(folded ? form::kUnfold : form::kFold));
}

void CheckWindow::SetStatus(const std::string &text) { form_.Get<QLabel>(names::kStatus)->setText(Text(text)); }

// The log in a window of its own, read only, the line chosen and in view.
void CheckWindow::OpenAtLine(const std::string &path, std::int64_t line) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    SetStatus("Cannot read \"" + path + "\".");
    return;
  }
  auto *viewer = new QPlainTextEdit(this);
  // Makes the editor a window although it has a parent; the parent still deletes it along with the
  // check window if it is open then.
  viewer->setWindowFlag(Qt::Window);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->setObjectName(QStringLiteral("logViewer"));
  viewer->setWindowTitle(QFileInfo(file).fileName() + QStringLiteral(": line ") + QString::number(line));
  viewer->setReadOnly(true);
  viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The whole file is read as UTF-8, or as Latin-1 if any of it is not valid UTF-8.
  viewer->setPlainText(FromCoreText(file.readAll().toStdString()));
  QTextCursor cursor(viewer->document()->findBlockByNumber(static_cast<int>(line - 1)));
  cursor.select(QTextCursor::LineUnderCursor);
  viewer->setTextCursor(cursor);
  viewer->resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 30);
  viewer->show();
  // Comes after show(), when the view has its real height to centre the line in.
  viewer->centerCursor();
}

// The contest chosen last, in the settings' group of the check.
static QString KeptKey() {
  // QSettings reads the slash as a group separator, so this names a key inside the check's group
  // without beginGroup.
  return QString::fromLatin1(form::kCheckGroup) + QLatin1Char('/') + QLatin1String(form::kKeptCheckContest);
}

// A contest never kept gives an empty string.
std::string CheckWindow::KeptContest() const { return Settings().value(KeptKey()).toString().toStdString(); }

// The temporary settings object ends with this statement, and its destructor writes the change
// out.
void CheckWindow::KeepContest(const std::string &id) { Settings().setValue(KeptKey(), QString::fromStdString(id)); }

} // namespace velmora
