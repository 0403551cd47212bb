// The check's window on the real widgets, offscreen: what it shows of a
// log is what velmora-cli --check --json lists, and its mended copy is the
// command line's, byte for byte.
#include "ui/qt/check_window.h"

#include "conversion/text/json_text.h"
#include "ui/form/check_form.h"
#include "tests/support/check_fixture.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QHeaderView>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

#include <filesystem>

namespace velmora {
namespace {

namespace names = form::check;
using test::ReadFile;
using test::TempDir;

const std::string kExamples = VELMORA_SOURCE_DIR "/examples/";

// What velmora-cli says of the same log with the same options.
QString Cli(const QStringList &arguments) {
  QProcess cli;
  cli.start(QStringLiteral(VELMORA_CLI_PATH), arguments);
  cli.waitForFinished(30000);
  return QString::fromUtf8(cli.readAllStandardOutput());
}

template <class T> T *Control(CheckWindow &window, const char *name) {
  return window.findChild<T *>(QString::fromLatin1(name));
}

class CheckWindowTest : public QObject {
  Q_OBJECT

private slots:
  // The settings the window keeps go to a folder of the test's own.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string())); }

  void everyControlIsThere() {
    CheckWindow window;
    for (const form::Element &element : form::kCheckElements)
      QVERIFY2(window.findChild<QWidget *>(QString::fromLatin1(element.name)) != nullptr, element.name);
  }

  void theFindingsAreTheCommandLines() {
    TempDir dir;
    std::string text = ReadFile(kExamples + "contest-expected-km.edi");
    text.replace(text.find("CQSOP=3454"), 10, "CQSOP=3000");
    text.replace(text.find("260606;1402;"), 12, "260606;2460;");
    const std::string path = dir.Write("log.edi", text);
    CheckWindow window;
    window.show();
    window.OpenLog(QString::fromStdString(path));
    // The same findings, in the same order, as the JSON the command line gives.
    const QString json = Cli({QStringLiteral("--check"), QStringLiteral("--json"), QStringLiteral("--scoring"),
                              QStringLiteral("km"), QString::fromStdString(path)});
    auto *table = Control<QTableWidget>(window, names::kFindings);
    QCOMPARE(static_cast<std::size_t>(table->rowCount()), window.Result().Logs.at(0).Findings.size());
    QCOMPARE(static_cast<int>(json.count(QStringLiteral("\"severity\""))), table->rowCount());
    for (int row = 0; row < table->rowCount(); ++row) {
      const QString said = table->item(row, 3)->text();
      const std::string quoted = JsonString(said.toStdString());
      QVERIFY2(json.contains(QString::fromStdString(quoted)), qPrintable(said));
    }
    QVERIFY(Control<QLabel>(window, names::kStatus)->text().contains(QStringLiteral("not as robots")));
    // Show the line: the log, at it.
    table->setCurrentCell(0, 0);
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 0)->text() == QStringLiteral("41"))
        table->setCurrentCell(row, 0);
    }
    Control<QPushButton>(window, names::kShowLine)->click();
    auto *viewer = window.findChild<QPlainTextEdit *>(QStringLiteral("logViewer"));
    QVERIFY(viewer != nullptr);
    QCOMPARE(viewer->textCursor().selectedText(), QStringLiteral("260606;2460;QX1ABC/P;1;59;001;59;010;ABC;JO73AA;72;N;N;;"));
    // The mended copy, as --check --mend writes it.
    Control<QPushButton>(window, names::kMend)->click();
    const std::string mended = ReadFile(dir / "log_mended.edi");
    std::filesystem::rename(dir / "log_mended.edi", dir / "window_mended.edi");
    Cli({QStringLiteral("--check"), QStringLiteral("--mend"), QStringLiteral("--scoring"), QStringLiteral("km"),
         QString::fromStdString(path)});
    QCOMPARE(mended, ReadFile(dir / "log_mended.edi"));
    QVERIFY(Control<QLabel>(window, names::kStatus)->text().startsWith(QStringLiteral("Wrote log_mended.edi")));
  }

  void theRuleTheClaimsFollowIsOneClickAway() {
    CheckWindow window;
    window.show();
    window.OpenLog(QString::fromStdString(kExamples + "contest-expected-mgm.edi"));
    auto *use = Control<QPushButton>(window, names::kUseRule);
    QVERIFY(use->isVisible());
    use->click();
    QCOMPARE(Control<QComboBox>(window, names::kScoring)->currentIndex(), 1);
    QVERIFY(!use->isVisible());
    QVERIFY(Control<QLabel>(window, names::kStatus)->text().contains(QStringLiteral("the score stands")));
    const QString screenshots = QStringLiteral(VELMORA_ARTEFACTS_DIR);
    std::filesystem::create_directories(screenshots.toStdString());
    window.grab().save(screenshots + QStringLiteral("/qt-check.png"));
  }

  // The contest chosen is kept for the next log that fits it.
  void theContestChosenIsKept() {
    TempDir dir;
    std::string text = ReadFile(kExamples + "contest-expected-km.edi");
    text.replace(text.find("TDate=20260606;20260607"), 23, "TDate=20260905;20260906");
    for (std::size_t at; (at = text.find("\n260606;")) != std::string::npos;)
      text.replace(at, 8, "\n260905;");
    const QString log = QString::fromStdString(dir.Write("sept.edi", text));
    {
      CheckWindow window;
      window.OpenLog(log);
      auto *contest = Control<QComboBox>(window, names::kContest);
      contest->setCurrentIndex(0);
      emit contest->activated(0);
    }
    CheckWindow again;
    again.OpenLog(log);
    QCOMPARE(Control<QComboBox>(again, names::kContest)->currentIndex(), 0);
    QCOMPARE(QSettings(QStringLiteral("VELMORA"), QStringLiteral("VELMORA")).value(QLatin1String(form::kCheckGroup) + QLatin1Char('/') + QLatin1String(form::kKeptCheckContest)),
             QVariant(QStringLiteral("iaru-r1-vhf")));
  }

  // A long log: the bar and Cancel in sight while it is checked; Cancel
  // stops it, and the window stays usable.
  void aLongCheckShowsItsProgressAndCancels() {
    TempDir dir;
    const std::string log = test::LongEdiLog(ReadFile(kExamples + "contest-expected-km.edi"), 40000);
    const QString path = QString::fromStdString(dir.Write("long.edi", log));
    CheckWindow window;
    window.show();
    auto *bar = Control<QProgressBar>(window, names::kProgress);
    auto *cancel = Control<QPushButton>(window, names::kCancel);
    QVERIFY(!bar->isVisible() && !cancel->isVisible());
    bool seen = false;
    QTimer::singleShot(0, &window, [&] {
      seen = bar->isVisible() && cancel->isVisible();
      cancel->click();
    });
    window.OpenLog(path);
    QVERIFY(seen);
    QVERIFY(!bar->isVisible() && !cancel->isVisible());
    QCOMPARE(Control<QLabel>(window, names::kLogError)->text(), QString::fromUtf8(form::kCheckCancelled) + QLatin1Char('.'));
    window.OpenLog(path);
    QVERIFY(!bar->isVisible());
    QVERIFY(Control<QTableWidget>(window, names::kFindings)->rowCount() > 0);
  }

  // A window too short for its form (a scale of 2 on 1280x800 leaves about
  // 600x320): the summary, the totals and the first findings in view.
  void aShortWindowShowsTheSummaryAndTheFirstFindings() {
    CheckWindow window;
    window.resize(600, 320);
    window.show();
    window.OpenLog(QString::fromStdString(kExamples + "contest-expected-mgm.edi"));
    QTest::qWait(50);
    auto *scroll = window.findChild<QScrollArea *>();
    const QWidget *view = scroll->viewport();
    const auto *findings = Control<QTableWidget>(window, names::kFindings);
    const int summary = Control<QLabel>(window, names::kSummary)->mapTo(view, QPoint(0, 0)).y();
    const int firstRow = findings->mapTo(view, QPoint(0, 0)).y() + findings->horizontalHeader()->height() +
                         findings->rowHeight(0);
    QVERIFY2(summary >= 0, qPrintable(QString::number(summary)));
    QVERIFY2(firstRow <= view->height(), qPrintable(QStringLiteral("%1 > %2").arg(firstRow).arg(view->height())));
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0); // nothing to scroll sideways to
  }

private:
  TempDir config_;
};

} // namespace
} // namespace velmora

QTEST_MAIN(velmora::CheckWindowTest)
#include "check_window_test.moc"
