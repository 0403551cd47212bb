#ifndef VELMORA_UI_QT_HEADER_FORM_H
#define VELMORA_UI_QT_HEADER_FORM_H

// The way back's header form on Qt Widgets: the description's groups, each
// a QGroupBox with a QFormLayout, every field checked as typed with its
// error below it, the greyed hints of what the ADIF log gives, remarks,
// scoring and the band multiplier; kept in the program's settings.

#include "conversion/edi/edi_header.h"
#include "conversion/scoring/scoring.h"
#include "ui/form/way_back_flow.h"

#include <QWidget>

#include <map>
#include <string>
#include <utility>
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
  /// Checks every field and shows each error; the first field that is not
  /// right, or nullptr.
  QWidget *FirstInvalid();
  /// KEY=VALUE of what the user typed: TDate only where it is not the
  /// contest's own days, SAntH from its two parts.
  std::vector<std::pair<std::string, std::string>> Settings() const;
  /// The own call and locator filled from an EDI log and not typed over:
  /// a template's, which the ADIF's replace, as --header's do.
  std::vector<std::pair<std::string, std::string>> TemplateKeys() const;
  std::vector<std::string> Remarks() const;
  /// The form as the shared rules read it.
  form::HeaderState State() const;
  ScoringRule Scoring() const;
  std::size_t ScoringChoice() const; ///< into the description's choices
  void SetScoring(ScoringRule rule);
  int Multiplier() const;

  /// What the file will hold where a field is left empty, greyed in it.
  void SetHints(const std::vector<std::pair<std::string, std::string>> &hints);
  /// The chosen contest's days (YYYY-MM-DD), unless the user typed others.
  void SetAutomaticDays(const std::string &first, const std::string &last);
  /// An earlier EDI log's keys and remarks; its days are another contest's.
  void FillFrom(const EdiHeader &header);
  /// Clears the form and what is kept of it (the caller asks first).
  void Forget();
  /// An error at a field that the run found wanting.
  void ShowError(const std::string &key, const QString &text);

signals:
  /// The header changed: logs written before no longer match it.
  void Changed();

private:
  struct Entry {
    QLineEdit *input;
    QLabel *error;
  };
  bool Check(const std::string &key);
  std::string Value(const std::string &key) const;
  bool AsFilled(const std::string &key) const;
  void Store() const;
  void Restore();

  std::map<std::string, Entry> fields_;
  std::vector<std::string> order_; // the description's
  std::map<std::string, QString> filled_; // key -> value an EDI log filled in
  std::string automaticFirst_, automaticLast_;
  QLabel *sectionWarning_ = nullptr;
  QPlainTextEdit *remarks_ = nullptr;
  QComboBox *scoring_ = nullptr;
  QSpinBox *multiplier_ = nullptr;
  bool restoring_ = false;
};

} // namespace velmora

#endif
