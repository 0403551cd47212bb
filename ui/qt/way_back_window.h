#ifndef VELMORA_UI_QT_WAY_BACK_WINDOW_H
#define VELMORA_UI_QT_WAY_BACK_WINDOW_H

// The way back in a window of its own (ADIF to EDI): the ADIF log, its
// summary, the contest chosen, the header form, and a row per EDI log
// written, through the core's steps, beside the ADIF log as velmora-cli
// --to-edi writes them.

#include "conversion/to_edi/edi_run.h"
#include "conversion/to_edi/log_summary.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_form.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class HeaderForm;

/// A file dialog's filter as Qt writes it: "ADIF logs (*.adi *.adif)".
QString NameFilter(const form::FileFilter &filter);

class WayBackWindow : public QWidget {
  Q_OBJECT

public:
  explicit WayBackWindow(QWidget *parent = nullptr);

  /// Reads the ADIF log at path and shows what it holds, or why not.
  void OpenLog(const QString &path);

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  QWidget *LogPart();
  QWidget *ContestPart();
  QWidget *ResultPart();
  void Browse();
  void ShowSummary();
  void ContestChosen();
  const form::ContestChoice *Chosen() const;
  // From and To checked as real moments in order; the field that is not
  // right, or nullptr.
  QWidget *CheckPeriod();
  void ShowHints();
  EdiRunOptions Options() const;
  void Write();
  void ShowRefusal(const EdiRunResult &result);
  void ShowLogs(const EdiRunResult &result);
  void FillFromEdiLog();
  void ForgetDetails();
  void Outdate();

  QLineEdit *path_;
  QLabel *logError_;
  QWidget *summaryPart_;
  QLabel *logName_;
  QTableWidget *bands_;
  QComboBox *contest_;
  QLineEdit *from_, *to_;
  QLabel *fromError_, *toError_;
  HeaderForm *header_;
  QPushButton *write_;
  QLabel *status_;
  QTableWidget *logs_;
  QLabel *notes_;
  std::optional<AdifLogSummary> summary_;
  std::vector<form::ContestChoice> choices_; // what contest_'s items stand for
  QString source_; // the log the summary is of
};

} // namespace velmora

#endif
