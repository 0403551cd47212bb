#ifndef VELMORA_UI_QT_HEADER_FORM_H
#define VELMORA_UI_QT_HEADER_FORM_H

// The way back's header form on Qt Widgets: the description's groups, each
// a QGroupBox with a QFormLayout, every field with its error below it and
// its hint greyed in it; remarks, scoring and the band multiplier. What the
// fields mean is the way back's flow's: the form only shows and tells.

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace velmora {

class HeaderForm : public QWidget {
  Q_OBJECT

public:
  explicit HeaderForm(QWidget *parent = nullptr);

  /// The field for a key of the description ("PCall", "TDate.first").
  QLineEdit *Field(const std::string &key) const;
  /// The error below a field; empty hides it.
  void ShowError(const std::string &key, const QString &text);
  void ShowSectionWarning(bool shown);
  std::vector<std::string> Remarks() const;
  void SetRemarks(const std::vector<std::string> &lines);
  std::size_t ScoringChoice() const; ///< into the description's choices
  int Multiplier() const;
  void SetScoring(std::size_t choice, int multiplier);
  QWidget *MultiplierBox() const;

signals:
  /// The user typed into a field.
  void FieldEdited(const std::string &key);
  /// The remarks, the scoring or the multiplier changed.
  void OptionsEdited();

private:
  struct Entry {
    QLineEdit *input;
    QLabel *error;
  };
  std::map<std::string, Entry> fields_;
  QLabel *sectionWarning_ = nullptr;
  QPlainTextEdit *remarks_ = nullptr;
  QComboBox *scoring_ = nullptr;
  QSpinBox *multiplier_ = nullptr;
};

} // namespace velmora

#endif
