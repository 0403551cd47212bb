#include "ui/qt/header_form.h"

#include "ui/form/form.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Under the window's own settings, in a group of the way back's.
QSettings Kept() {
  return QSettings(QString::fromLatin1(form::kSettingsOrganisation),
                   QString::fromLatin1(form::kSettingsApplication));
}
QString KeptKey(const std::string &key) {
  return QString::fromStdString(std::string(form::kKeptGroup) + "/" + key);
}

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

bool IsDay(const std::string &key) { return key.starts_with("TDate"); }

} // namespace

HeaderForm::HeaderForm(QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  for (const auto &group : form::kHeaderGroups) {
    auto *box = new QGroupBox(Text(group.caption), this);
    auto *rows = new QFormLayout(box);
    for (const auto &field : group.fields) {
      const std::string key = field.key;
      auto *input = new QLineEdit(box);
      input->setMinimumHeight(input->sizeHint().height()); // never squeezed by a note below it
      input->setObjectName(Text("field-" + key));
      input->setToolTip(Text(form::FieldHint(field)));
      input->setWhatsThis(input->toolTip());
      auto *error = new QLabel(box);
      error->setObjectName(Text("error-" + key));
      error->setWordWrap(true);
      error->hide();
      auto *cell = new QVBoxLayout();
      cell->setSpacing(2);
      cell->addWidget(input);
      cell->addWidget(error);
      auto *label = new QLabel(Text(field.label), box);
      label->setBuddy(input);
      if (key == "PSect") {
        QStringList sections;
        for (const char *section : form::kSections)
          sections << Text(section);
        input->setCompleter(new QCompleter(sections, input));
        sectionWarning_ = new QLabel(Text(form::kSectionWarning), box);
        sectionWarning_->setObjectName(QStringLiteral("sectionWarning"));
        sectionWarning_->setWordWrap(true);
        cell->addWidget(sectionWarning_);
      }
      rows->addRow(label, cell);
      fields_[key] = {input, error};
      order_.push_back(key);
      connect(input, &QLineEdit::textEdited, this, [this, key] {
        Check(key);
        if (key == "TDate.first")
          Check("TDate.last");
        Store();
        emit Changed();
      });
    }
    column->addWidget(box);
  }
  auto *more = new QGroupBox(Text(form::kMoreGroup), this);
  auto *rows = new QFormLayout(more);
  remarks_ = new QPlainTextEdit(more);
  remarks_->setObjectName(QStringLiteral("remarks"));
  remarks_->setTabChangesFocus(true);
  remarks_->setToolTip(Text(form::kRemarksHint));
  remarks_->setMaximumHeight(fontMetrics().height() * 5);
  scoring_ = new QComboBox(more);
  scoring_->setObjectName(QStringLiteral("scoring"));
  for (const auto &choice : form::kScoringChoices)
    scoring_->addItem(Text(choice.text), Text(choice.stored));
  scoring_->setToolTip(Text(form::kScoringHint));
  multiplier_ = new QSpinBox(more);
  multiplier_->setObjectName(QStringLiteral("multiplier"));
  multiplier_->setRange(1, form::kMultiplierMost);
  multiplier_->setToolTip(Text(form::kMultiplierHint));
  rows->addRow(Text(form::kRemarksLabel), remarks_);
  rows->addRow(Text(form::kScoringLabel), scoring_);
  rows->addRow(Text(form::kMultiplierLabel), multiplier_);
  column->addWidget(more);
  const auto changed = [this] {
    Store();
    emit Changed();
  };
  connect(remarks_, &QPlainTextEdit::textChanged, this, changed);
  connect(scoring_, &QComboBox::currentIndexChanged, this, changed);
  connect(multiplier_, &QSpinBox::valueChanged, this, changed);
  Restore();
}

QLineEdit *HeaderForm::Field(const std::string &key) const {
  const auto found = fields_.find(key);
  return found == fields_.end() ? nullptr : found->second.input;
}

std::string HeaderForm::Value(const std::string &key) const {
  return Field(key)->text().trimmed().toStdString();
}

// Checked as typed: the error stays below the field until it is mended.
bool HeaderForm::Check(const std::string &key) {
  const auto problem = form::FieldProblem(State(), key);
  ShowError(key, problem ? Text(*problem) : QString());
  if (key == "PSect")
    sectionWarning_->setVisible(Value(key).empty());
  return !problem;
}

form::HeaderState HeaderForm::State() const {
  std::map<std::string, std::string> filled;
  for (const auto &[key, value] : filled_)
    filled[key] = value.toStdString();
  return {[this](const std::string &key) { return Value(key); }, filled, automaticFirst_, automaticLast_};
}

void HeaderForm::ShowError(const std::string &key, const QString &text) {
  const Entry &entry = fields_.at(key);
  entry.error->setText(text);
  entry.error->setVisible(!text.isEmpty());
  entry.input->setProperty("invalid", !text.isEmpty());
}

QWidget *HeaderForm::FirstInvalid() {
  QWidget *first = nullptr;
  for (const std::string &key : order_) {
    if (!Check(key) && first == nullptr)
      first = Field(key);
  }
  return first;
}

bool HeaderForm::AsFilled(const std::string &key) const {
  const auto found = filled_.find(key);
  return found != filled_.end() && !found->second.isEmpty() && found->second == Field(key)->text().trimmed();
}

std::vector<std::pair<std::string, std::string>> HeaderForm::Settings() const {
  return form::HeaderSettings(State());
}

std::vector<std::pair<std::string, std::string>> HeaderForm::TemplateKeys() const {
  return form::HeaderTemplateKeys(State());
}

std::vector<std::string> HeaderForm::Remarks() const {
  std::vector<std::string> lines;
  for (const QString &line : remarks_->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(line.toStdString());
  return lines;
}

ScoringRule HeaderForm::Scoring() const {
  return form::kScoringChoices[static_cast<std::size_t>(std::max(scoring_->currentIndex(), 0))].rule;
}

void HeaderForm::SetScoring(ScoringRule rule) {
  for (std::size_t i = 0; i < std::size(form::kScoringChoices); ++i) {
    if (form::kScoringChoices[i].rule == rule)
      scoring_->setCurrentIndex(static_cast<int>(i));
  }
}

std::size_t HeaderForm::ScoringChoice() const {
  return static_cast<std::size_t>(std::max(scoring_->currentIndex(), 0));
}

int HeaderForm::Multiplier() const { return multiplier_->value(); }

void HeaderForm::SetHints(const std::vector<std::pair<std::string, std::string>> &hints) {
  for (auto &[key, entry] : fields_)
    entry.input->setPlaceholderText(Text(form::HintOf(key, hints)));
}

void HeaderForm::SetAutomaticDays(const std::string &first, const std::string &last) {
  QLineEdit *firstField = Field("TDate.first"), *lastField = Field("TDate.last");
  const bool untouched = (firstField->text().isEmpty() && lastField->text().isEmpty()) ||
                         (Value("TDate.first") == automaticFirst_ && Value("TDate.last") == automaticLast_);
  if (untouched) {
    firstField->setText(Text(first));
    lastField->setText(Text(last));
  }
  automaticFirst_ = first;
  automaticLast_ = last;
  Check("TDate.first");
  Check("TDate.last");
}

void HeaderForm::FillFrom(const EdiHeader &header) {
  restoring_ = true;
  for (const auto &[key, value] : form::FilledFrom(header)) {
    Field(key)->setText(Text(value));
    if (key == "PCall" || key == "PWWLo")
      filled_[key] = Text(value);
  }
  QStringList remarks;
  for (const std::string &remark : header.Remarks)
    remarks << Text(remark);
  remarks_->setPlainText(remarks.join(QLatin1Char('\n')));
  restoring_ = false;
  for (const std::string &key : order_)
    Check(key);
  Store();
  emit Changed();
}

void HeaderForm::Forget() {
  restoring_ = true;
  for (const std::string &key : order_)
    Field(key)->clear();
  filled_.clear();
  remarks_->clear();
  scoring_->setCurrentIndex(0);
  multiplier_->setValue(1);
  Field("TDate.first")->setText(Text(automaticFirst_));
  Field("TDate.last")->setText(Text(automaticLast_));
  restoring_ = false;
  for (const std::string &key : order_)
    Check(key);
  Kept().remove(QString::fromLatin1(form::kKeptGroup));
  emit Changed();
}

// What is typed is kept for the next contest; the days are this contest's.
void HeaderForm::Store() const {
  if (restoring_)
    return;
  QSettings settings = Kept();
  for (const std::string &key : order_) {
    if (!IsDay(key))
      settings.setValue(KeptKey(key), Field(key)->text());
  }
  for (const char *key : {"PCall", "PWWLo"})
    settings.setValue(KeptKey(form::KeptFilled(key)), AsFilled(key) ? filled_.at(key) : QString());
  settings.setValue(KeptKey(form::kKeptRemarks), remarks_->toPlainText());
  settings.setValue(KeptKey(form::kKeptScoring), scoring_->currentData());
  settings.setValue(KeptKey(form::kKeptMultiplier), multiplier_->value());
}

void HeaderForm::Restore() {
  restoring_ = true;
  const QSettings settings = Kept();
  for (const std::string &key : order_) {
    if (!IsDay(key))
      Field(key)->setText(settings.value(KeptKey(key)).toString());
  }
  for (const char *key : {"PCall", "PWWLo"}) {
    const QString filled = settings.value(KeptKey(form::KeptFilled(key))).toString();
    if (!filled.isEmpty())
      filled_[key] = filled;
  }
  remarks_->setPlainText(settings.value(KeptKey(form::kKeptRemarks)).toString());
  const int scoring = scoring_->findData(settings.value(KeptKey(form::kKeptScoring)).toString());
  scoring_->setCurrentIndex(std::max(scoring, 0));
  multiplier_->setValue(std::clamp(settings.value(KeptKey(form::kKeptMultiplier), 1).toInt(), 1,
                                   form::kMultiplierMost));
  restoring_ = false;
  for (const std::string &key : order_)
    Check(key);
}

} // namespace velmora
