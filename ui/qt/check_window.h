#ifndef VELMORA_UI_QT_CHECK_WINDOW_H
#define VELMORA_UI_QT_CHECK_WINDOW_H

// The check of an EDI log in a window of its own on Qt Widgets: the log,
// the contest and rule it is checked by, the summary and totals, the rule
// the claims follow, the findings to work down, and the mended copy. The
// window maps the check's flow onto its widgets.

#include "ui/form/check_presenter.h"
#include "ui/qt/built_form.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace velmora {

class CheckWindow : public QWidget, private form::CheckPresenter {
  Q_OBJECT

public:
  explicit CheckWindow(QWidget *parent = nullptr);
  /// Checks the EDI log at path and shows what was found.
  void OpenLog(const QString &path);
  /// The same, as a log was written: its contest, rule and multiplier.
  void OpenLogAs(const QString &path, const CheckOptions &written);
  /// The one check window a window keeps in window: made where there is
  /// none, by owner's corner with its font and icon, shown and in front.
  static CheckWindow &Raise(QPointer<CheckWindow> &window, const QWidget &owner);
  /// What the findings' table holds, as the flow gave it.
  const std::vector<form::FindingRow> &Rows() const { return form::CheckPresenter::Rows(); }
  using form::CheckPresenter::Result;

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  void Connect();
  void Browse();
  std::size_t ChosenRow() const;
  void RevealSummary();

  // The flow's view.
  std::size_t ScoringShown() const override;
  std::string MultiplierText() const override;
  std::size_t SortShown() const override;
  void ShowLog(const std::string &path, const std::string &problem) override;
  void ShowContests(const std::vector<std::string> &labels, std::size_t chosen) override;
  void SetScoring(std::size_t choice, int multiplier) override;
  void ShowSummary(const std::string &lines, const std::vector<form::TotalRow> &totals) override;
  void ShowPattern(const std::string &text, const std::string &fix) override;
  void ShowFindings(const std::vector<form::FindingRow> &rows, bool folded) override;
  void SetStatus(const std::string &text) override;
  void OpenAtLine(const std::string &path, std::int64_t line) override;
  bool ShowProgress(int permille) override;
  void HideProgress() override;
  std::string KeptContest() const override;
  void KeepContest(const std::string &id) override;

  BuiltForm form_;
  QLineEdit *path_;
  QComboBox *contest_;
  bool setting_ = false; // the flow sets controls: their signals are its own
  bool cancelled_ = false; // Cancel pressed during a long check
};

} // namespace velmora

#endif
