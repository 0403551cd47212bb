#ifndef VELMORA_UI_QT_WAY_BACK_WINDOW_H
#define VELMORA_UI_QT_WAY_BACK_WINDOW_H

// The way back in a window of its own (ADIF to EDI) on Qt Widgets: the ADIF
// log, its summary, the contest chosen, the header form, and a row per EDI
// log written. The window maps the way back's flow onto its widgets.

#include "ui/form/way_back_presenter.h"
#include "ui/qt/built_form.h"

#include <QPoint>
#include <QPointer>
#include <QSettings>

#include <optional>
#include <QWidget>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class CheckWindow;

/// A file dialog's filter as Qt writes it: "ADIF logs (*.adi *.adif)".
QString NameFilter(const form::FileFilter &filter);

class WayBackWindow : public QWidget, private form::WayBackPresenter {
  Q_OBJECT

public:
  explicit WayBackWindow(QWidget *parent = nullptr);

  /// Reads the ADIF log at path and shows what it holds, or why not.
  void OpenLog(const QString &path);
  /// Places the window at corner, wholly on that screen where it fits (with
  /// or without a window manager).
  void PlaceAt(const QPoint &corner);
  /// The run's options as the form holds them now.
  using form::WayBackPresenter::Options;

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void CheckTheLog(const QString &path);
  void Connect();
  /// A dialog run modal, the focus back where it was: without a window
  /// manager nothing gives it back.
  bool Run(QDialog &dialog);
  void WriteNow();
  void Browse();
  void FillFromEdiLog();
  void ChooseFolder();
  void ForgetDetails();
  QLineEdit *Field(const std::string &key) const;

  // The flow's view (way_back_view.cpp).
  std::string FieldText(const std::string &key) const override;
  std::string FromText() const override;
  std::string ToText() const override;
  std::vector<std::string> RemarkLines() const override;
  std::size_t ScoringShown() const override;
  std::string MultiplierText() const override;
  std::string FolderText() const override;
  void SetFolder(const std::string &folder) override;
  void SetFieldText(const std::string &key, const std::string &text) override;
  void ShowFieldError(const std::string &key, const std::string &error) override;
  void SetFieldHint(const std::string &key, const std::string &hint) override;
  void ShowWarning(const std::string &key, const std::string &text) override;
  void SetSuggestions(const std::string &key, const std::vector<std::string> &suggestions) override;
  void SetRemarks(const std::vector<std::string> &lines) override;
  void SetScoring(std::size_t choice, int multiplier) override;
  void ShowMultiplierError(const std::string &) override {} // a spin box holds none but good ones
  void ShowLog(const std::string &path, const std::string &problem) override;
  void ShowSummary(const std::string &line, const AdifLogSummary &summary,
                   const std::vector<form::ContestChoice> &choices, std::size_t chosen) override;
  void SetPeriod(const std::string &from, const std::string &to, bool editable) override;
  void ShowPeriodErrors(const std::string &from, const std::string &to) override;
  void ShowChoice(std::size_t chosen, bool typed) override;
  void SetStatus(const std::string &text) override;
  void RevealStatus() override;
  void ShowNotes(const std::string &text) override;
  void ShowLogs(const std::vector<EdiLogWritten> &logs, const form::LogNotes &notes) override;
  void FocusField(const std::string &key) override;
  void Focus(form::WayBackPlace place) override;
  std::string Kept(const std::string &name) const override;
  void Keep(const std::string &name, const std::string &value) override;
  void ForgetKept() override;

  BuiltForm form_;
  // The controls the flow speaks to most, from form_.
  QLineEdit *path_;
  QComboBox *contest_;
  QLineEdit *from_, *to_;
  QPushButton *write_;
  QSettings kept_; // the header for the next start, written as typed
  std::optional<QPoint> corner_; // where it is placed, until it is shown framed
  QPointer<CheckWindow> check_;  // the findings of a log written
};

} // namespace velmora

#endif
