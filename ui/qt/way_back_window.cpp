#include "ui/qt/way_back_window.h"

#include "conversion/conversion_error.h"
#include "conversion/edi/edi_log.h"
#include "ui/form/form.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"
#include "ui/qt/header_form.h"
#include "ui/qt/main_window.h"

#include <QComboBox>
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
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {
namespace {

QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

template <std::size_t N> QStringList Texts(const char *const (&texts)[N]) {
  QStringList list;
  for (const char *text : texts)
    list << QString::fromUtf8(text);
  return list;
}

QLabel *ErrorLabel(const char *name, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->hide();
  return label;
}

void ShowError(QLabel *label, const QString &text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
}

QString FirstFile(const QMimeData *data) {
  const QList<QUrl> urls = data->urls();
  return !urls.isEmpty() && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

} // namespace

WayBackWindow::WayBackWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("WayBack"));
  setWindowTitle(QString::fromUtf8(form::kWayBackTitle));
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->addWidget(LogPart());
  summaryPart_ = ContestPart();
  column->addWidget(summaryPart_);
  header_ = new HeaderForm(content);
  auto *actions = new QHBoxLayout;
  auto *fill = new QPushButton(QString::fromUtf8(form::kFillFromEdiLog), content);
  fill->setObjectName(QStringLiteral("fill"));
  auto *forget = new QPushButton(QString::fromUtf8(form::kForgetDetails), content);
  forget->setObjectName(QStringLiteral("forget"));
  actions->addWidget(fill);
  actions->addWidget(forget);
  actions->addStretch();
  column->addLayout(actions);
  column->addWidget(header_);
  // Alt+W writes from anywhere in the window, as Enter does outside a field that takes it.
  write_ = new QPushButton(QString::fromUtf8(form::kWriteMnemonic), content);
  write_->setObjectName(QStringLiteral("write"));
  write_->setDefault(true);
  write_->setEnabled(false);
  status_ = new QLabel(content);
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  column->addWidget(write_, 0, Qt::AlignLeft);
  column->addWidget(status_);
  column->addWidget(ResultPart());
  column->addStretch();
  auto *scroll = new QScrollArea(this);
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  for (auto *button : content->findChildren<QPushButton *>())
    button->setAutoDefault(true);
  connect(fill, &QPushButton::clicked, this, [this] { Guarded([this] { FillFromEdiLog(); }); });
  connect(forget, &QPushButton::clicked, this, [this] { ForgetDetails(); });
  connect(write_, &QPushButton::clicked, this, [this] { Guarded([this] { Write(); }); });
  connect(header_, &HeaderForm::Changed, this, [this] { Outdate(); });
  setAcceptDrops(true);
  // On the screen, scrolling where it is small (a scale of 2 on 1280x800).
  const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  resize(std::min(fontMetrics().averageCharWidth() * 110, room.width() - 40),
         std::min(fontMetrics().height() * 48, room.height() - 80));
  path_->setFocus();
}

QWidget *WayBackWindow::LogPart() {
  auto *box = new QGroupBox(QString::fromUtf8(form::kLogGroup));
  auto *rows = new QVBoxLayout(box);
  auto *line = new QHBoxLayout;
  path_ = new QLineEdit(box);
  path_->setObjectName(QStringLiteral("logPath"));
  path_->setAcceptDrops(false);
  auto *label = new QLabel(QString::fromUtf8(form::kFileLabel), box);
  label->setBuddy(path_);
  auto *browse = new QPushButton(QString::fromUtf8(form::kBrowseLog), box);
  browse->setObjectName(QStringLiteral("browse"));
  line->addWidget(label);
  line->addWidget(path_, 1);
  line->addWidget(browse);
  rows->addLayout(line);
  logError_ = ErrorLabel("logError", box);
  rows->addWidget(logError_);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(path_, &QLineEdit::returnPressed, this, [this] { OpenLog(path_->text()); });
  return box;
}

QWidget *WayBackWindow::ContestPart() {
  auto *box = new QGroupBox(QString::fromUtf8(form::kSummaryGroup));
  box->hide();
  auto *rows = new QVBoxLayout(box);
  logName_ = new QLabel(box);
  logName_->setObjectName(QStringLiteral("logName"));
  bands_ = new QTableWidget(0, 5, box);
  bands_->setObjectName(QStringLiteral("bands"));
  bands_->setHorizontalHeaderLabels(Texts(form::kBandColumns));
  bands_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  bands_->setTabKeyNavigation(false); // Tab goes on through the window
  bands_->verticalHeader()->hide();
  bands_->horizontalHeader()->setStretchLastSection(true);
  bands_->setMaximumHeight(fontMetrics().height() * 14);
  auto *form = new QFormLayout;
  contest_ = new QComboBox(box);
  contest_->setObjectName(QStringLiteral("contest"));
  from_ = new QLineEdit(box);
  from_->setObjectName(QStringLiteral("from"));
  from_->setToolTip(QString::fromUtf8(form::kFromHint));
  to_ = new QLineEdit(box);
  to_->setObjectName(QStringLiteral("to"));
  to_->setToolTip(QString::fromUtf8(form::kToHint));
  fromError_ = ErrorLabel("fromError", box);
  toError_ = ErrorLabel("toError", box);
  form->addRow(QString::fromUtf8(form::kContestLabel), contest_);
  form->addRow(QString::fromUtf8(form::kFromLabel), from_);
  form->addRow(QString(), fromError_);
  form->addRow(QString::fromUtf8(form::kToLabel), to_);
  form->addRow(QString(), toError_);
  rows->addWidget(logName_);
  rows->addWidget(bands_);
  rows->addLayout(form);
  connect(contest_, &QComboBox::activated, this, [this] { ContestChosen(); });
  for (QLineEdit *moment : {from_, to_}) {
    connect(moment, &QLineEdit::textEdited, this, [this] {
      if (!CheckPeriod())
        ShowHints();
      Outdate();
    });
  }
  return box;
}

QWidget *WayBackWindow::ResultPart() {
  auto *box = new QGroupBox(QString::fromUtf8(form::kLogsGroup));
  auto *rows = new QVBoxLayout(box);
  notes_ = new QLabel(box);
  notes_->setObjectName(QStringLiteral("notes"));
  notes_->setWordWrap(true);
  logs_ = new QTableWidget(0, 8, box);
  logs_->setObjectName(QStringLiteral("logs"));
  logs_->setHorizontalHeaderLabels(Texts(form::kLogColumns) << QString());
  logs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  logs_->setTabKeyNavigation(false);
  logs_->verticalHeader()->hide();
  logs_->setMinimumHeight(fontMetrics().height() * 8);
  rows->addWidget(notes_);
  rows->addWidget(logs_);
  return box;
}

void WayBackWindow::Browse() {
  QFileDialog dialog(this, QString::fromUtf8(form::kLogGroup));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({NameFilter(form::kAdifFilter), NameFilter(form::kAllFiles)});
  if (!path_->text().isEmpty())
    dialog.selectFile(path_->text());
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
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
  if (urls.size() > 1)
    status_->setText(Text(form::DroppedFilesNote(QFileInfo(file).fileName().toStdString(),
                                                 static_cast<std::size_t>(urls.size()))));
}

void WayBackWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape)
    close();
  else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() != path_)
    Guarded([this] { Write(); });
  else
    QWidget::keyPressEvent(event);
}

void WayBackWindow::OpenLog(const QString &path) {
  path_->setText(path);
  summary_.reset();
  source_ = path;
  logs_->setRowCount(0);
  notes_->clear();
  status_->clear();
  std::string problem;
  try {
    const SelectionRead read = ReadSelection(path.toStdString(), {});
    AdifLogSummary summary = SummarizeAdifLog(read);
    const NotAdifKind kind = summary.Adif ? NotAdifKind::Other : WhatIsNotAdif(path.toStdString());
    problem = form::LogProblem(QFileInfo(path).fileName().toStdString(), summary, kind);
    if (problem.empty())
      summary_ = std::move(summary);
  } catch (const std::exception &error) {
    problem = ApplicationErrorText(error);
  }
  ShowError(logError_, FromCoreText(problem));
  summaryPart_->setVisible(summary_.has_value());
  write_->setEnabled(summary_.has_value());
  if (summary_)
    ShowSummary();
}

void WayBackWindow::ShowSummary() {
  const AdifLogSummary &summary = *summary_;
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
  logName_->setText(Text(form::SummaryLine(QFileInfo(source_).fileName().toStdString(), summary)));
  bands_->setMinimumHeight(bands_->horizontalHeader()->height() +
                           bands_->verticalHeader()->defaultSectionSize() *
                               std::min<int>(bands_->rowCount(), 6) + 2 * bands_->frameWidth() +
                           fontMetrics().height() / 2);
  bands_->setMaximumHeight(bands_->minimumHeight());
  // The choices under their headings; a heading is no choice.
  contest_->clear();
  choices_.clear();
  auto *model = static_cast<QStandardItemModel *>(contest_->model());
  std::string group;
  int first = -1;
  for (const form::ContestChoice &choice : form::ContestChoices(summary)) {
    if (!choice.group.empty() && choice.group != group) {
      group = choice.group;
      contest_->addItem(Text(group));
      QStandardItem *heading = model->item(contest_->count() - 1);
      heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
    contest_->addItem(Text(choice.label), static_cast<int>(choices_.size()));
    if (first < 0 && choice.kind == form::ContestChoice::Kind::Period)
      first = contest_->count() - 1;
    choices_.push_back(choice);
  }
  contest_->setCurrentIndex(first);
  ContestChosen();
}

const form::ContestChoice *WayBackWindow::Chosen() const {
  const QVariant index = contest_->currentData();
  return index.isValid() ? &choices_[static_cast<std::size_t>(index.toInt())] : nullptr;
}

// A period fills From and To; a contest id or the whole log has none.
void WayBackWindow::ContestChosen() {
  const form::ContestChoice *choice = Chosen();
  if (choice == nullptr)
    return;
  using Kind = form::ContestChoice::Kind;
  const bool period = choice->kind == Kind::Period || choice->kind == Kind::Year;
  for (QWidget *widget : {static_cast<QWidget *>(from_), static_cast<QWidget *>(to_)})
    widget->setEnabled(period);
  const form::ChoiceSpan span = form::SpanOf(*summary_, *choice);
  from_->setText(Text(span.from));
  to_->setText(Text(span.to));
  header_->SetAutomaticDays(span.firstDay, span.lastDay);
  if (!CheckPeriod())
    ShowHints();
  Outdate();
}

QWidget *WayBackWindow::CheckPeriod() {
  if (!from_->isEnabled()) {
    ShowError(fromError_, {});
    ShowError(toError_, {});
    return nullptr;
  }
  const form::PeriodProblems problems = form::CheckPeriod(form::TypedMoment(from_->text().toStdString()),
                                                         form::TypedMoment(to_->text().toStdString()));
  ShowError(fromError_, QString::fromUtf8(problems.from ? problems.from : ""));
  ShowError(toError_, QString::fromUtf8(problems.to ? problems.to : ""));
  return problems.from ? static_cast<QWidget *>(from_) : problems.to ? to_ : nullptr;
}

// What the file will hold for the contest chosen, greyed in the empty fields.
void WayBackWindow::ShowHints() {
  EdiRunOptions options = Options();
  options.Settings.clear();
  options.TemplateKeys.clear();
  try {
    header_->SetHints(PlannedHints(options));
  } catch (const std::exception &) {
    header_->SetHints({}); // the log went away: Write says so
  }
}

} // namespace velmora
