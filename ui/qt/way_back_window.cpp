#include "ui/qt/way_back_window.h"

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
#include <QMessageBox>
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

QString FirstFile(const QMimeData *data) {
  const QList<QUrl> urls = data->urls();
  return !urls.isEmpty() && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

} // namespace

WayBackWindow::WayBackWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      kept_(QString::fromLatin1(form::kSettingsOrganisation), QString::fromLatin1(form::kSettingsApplication)) {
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
  connect(header_, &HeaderForm::FieldEdited, this, [this](const std::string &key) { FieldEdited(key); });
  connect(header_, &HeaderForm::OptionsEdited, this, [this] { OptionsEdited(); });
  setAcceptDrops(true);
  // On the screen, scrolling where it is small (a scale of 2 on 1280x800).
  const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  resize(std::min(fontMetrics().averageCharWidth() * 110, room.width() - 40),
         std::min(fontMetrics().height() * 48, room.height() - 80));
  Restore();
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
  connect(contest_, &QComboBox::activated, this, [this] {
    if (const QVariant index = contest_->currentData(); index.isValid())
      ChooseContest(static_cast<std::size_t>(index.toInt()));
  });
  for (QLineEdit *moment : {from_, to_})
    connect(moment, &QLineEdit::textEdited, this, [this] { PeriodEdited(); });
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

void WayBackWindow::OpenLog(const QString &path) { WayBackPresenter::OpenLog(path.toStdString()); }

void WayBackWindow::FillFromEdiLog() {
  QFileDialog dialog(this, QString::fromUtf8(form::kFillFromEdiLog));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({NameFilter(form::kEdiFilter), NameFilter(form::kAllFiles)});
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    FillFrom(dialog.selectedFiles().constFirst().toStdString());
}

void WayBackWindow::ForgetDetails() {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(form::kForgetDetails),
                  QString::fromUtf8(form::kForgetQuestion), QMessageBox::Yes | QMessageBox::No, this);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  if (box.exec() == QMessageBox::Yes)
    Forget();
}

} // namespace velmora
