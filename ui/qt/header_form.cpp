/*
 * Builds the header form from the tables in the form description and passes text, errors and
 * choices between its widgets and its caller. The constructor makes a row for each described field
 * and files its input and error label under the field's key. Field and ShowError later find them
 * through that map, which is not changed after construction. Edits go out as signals, and nothing
 * here judges what was entered.
 */
#include "ui/qt/header_form.h"

#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {
namespace {

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

} // namespace

HeaderForm::HeaderForm(QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  for (const auto &group : form::kHeaderGroups) {
    auto *box = new QGroupBox(Text(group.caption), this);
    auto *rows = new QFormLayout(box);
    for (const auto &field : group.fields) {
      // The key is copied into a string so that the lambda connected below can hold its own copy
      // after the loop has moved on.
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
      // This row alone gets a completer and a second note. Unlike the error labels the note is not
      // hidden here, so it shows with the form until ShowSectionWarning(false).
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
      // textEdited fires for the user's typing but not for setText, so filling a field from code
      // does not emit FieldEdited.
      connect(input, &QLineEdit::textEdited, this, [this, key] { emit FieldEdited(key); });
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
  // Unlike textEdited, these three signals also fire on changes made by code, so SetRemarks and
  // SetScoring can emit OptionsEdited. Connecting last keeps the setup above silent, where the
  // first addItem already moves the index from -1 to 0.
  const auto changed = [this] { emit OptionsEdited(); };
  connect(remarks_, &QPlainTextEdit::textChanged, this, changed);
  connect(scoring_, &QComboBox::currentIndexChanged, this, changed);
  connect(multiplier_, &QSpinBox::valueChanged, this, changed);
}

QLineEdit *HeaderForm::Field(const std::string &key) const {
  const auto found = fields_.find(key);
  return found == fields_.end() ? nullptr : found->second.input;
}

// The key must be one of the description's: at() throws std::out_of_range for others, where Field
// returns null.
void HeaderForm::ShowError(const std::string &key, const QString &text) {
  const Entry &entry = fields_.at(key);
  entry.error->setText(text);
  entry.error->setVisible(!text.isEmpty());
  entry.input->setProperty("invalid", !text.isEmpty());
}

void HeaderForm::ShowSectionWarning(bool shown) { sectionWarning_->setVisible(shown); }

// Blank lines are kept, so "a\n\nb" gives three entries and an empty box gives one empty string,
// not an empty list.
std::vector<std::string> HeaderForm::Remarks() const {
  std::vector<std::string> lines;
  for (const QString &line : remarks_->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(line.toStdString());
  return lines;
}

void HeaderForm::SetRemarks(const std::vector<std::string> &lines) {
  QStringList text;
  for (const std::string &line : lines)
    text << Text(line);
  remarks_->setPlainText(text.join(QLatin1Char('\n')));
}

std::size_t HeaderForm::ScoringChoice() const {
  // With nothing selected the combo box reports -1, which would become a huge index as
  // std::size_t, so it counts as choice 0.
  return static_cast<std::size_t>(std::max(scoring_->currentIndex(), 0));
}

int HeaderForm::Multiplier() const { return multiplier_->value(); }
QWidget *HeaderForm::MultiplierBox() const { return multiplier_; }

void HeaderForm::SetScoring(std::size_t choice, int multiplier) {
  scoring_->setCurrentIndex(static_cast<int>(choice));
  // The spin box clamps to its range, so 0 is stored as 1.
  multiplier_->setValue(multiplier);
}

} // namespace velmora
