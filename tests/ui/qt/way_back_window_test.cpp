// The way back's window (Qt, offscreen): what it writes is velmora-cli
// --to-edi's, byte for byte, with the same header and options.
#include "tests/ui/qt/way_back_qt_support.h"
#include "ui/qt/check_window.h"

#include <QCompleter>

using namespace velmora::qt_test;
using velmora::WayBackWindow;
using velmora::test::Contest;
using velmora::test::ReadFile;
using velmora::test::Record;
using velmora::test::TempDir;
namespace fs = std::filesystem;

class WayBackWindowTest : public QObject {
  Q_OBJECT

  TempDir config_;
  // The window as it is, and with its text twice as large (a scale of 2).
  void Shot(QWidget &window, const char *name) {
    fs::create_directories(VELMORA_ARTEFACTS_DIR);
    const QString path = QStringLiteral(VELMORA_ARTEFACTS_DIR "/") + QString::fromLatin1(name);
    window.grab().save(path + QStringLiteral("-scale-1.png"));
    const QFont font = window.font();
    QFont twice = font;
    twice.setPointSizeF(font.pointSizeF() * 2);
    window.setFont(twice);
    window.grab().save(path + QStringLiteral("-scale-2.png"));
    window.setFont(font);
  }
  void Choose(QWidget &window, const QString &text) {
    auto *contest = Find<QComboBox>(window, "contest");
    const int index = contest->findText(text, Qt::MatchContains);
    QVERIFY2(index >= 0, qPrintable(text));
    contest->setCurrentIndex(index);
    emit contest->activated(index);
  }

private slots:
  void initTestCase() { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string())); }
  void init() { QSettings(QStringLiteral("VELMORA"), QStringLiteral("VELMORA")).clear(); }

  // A two-band contest with a typed header: the CLI's files, beside the log.
  void writesWhatTheCliWrites() {
    TempDir dir;
    const fs::path log = dir.Write("contest.adi", Contest("20260606"));
    WayBackWindow window;
    window.show();
    Shot(window, "qt-way-back-empty");
    window.OpenLog(QString::fromStdString(log.string()));
    QCOMPARE(Find<QTableWidget>(window, "bands")->rowCount(), 2);
    QCOMPARE(Find<QLineEdit>(window, "from")->text(), QStringLiteral("2026-06-06 14:10"));
    QCOMPARE(Find<QLineEdit>(window, "to")->text(), QStringLiteral("2026-06-06 14:22"));
    QCOMPARE(Field(window, "PWWLo")->placeholderText(), QStringLiteral("JO62QM"));
    QCOMPARE(Field(window, "TName")->placeholderText(), QStringLiteral("IARU-R1-VHF"));
    Shot(window, "qt-way-back-loaded");
    auto *sectionWarning = Find<QLabel>(window, "warning-PSect");
    QVERIFY(sectionWarning->isVisibleTo(&window));
    QTest::keyClicks(Field(window, "PSect"), QStringLiteral("SINGLE"));
    QVERIFY(!sectionWarning->isVisibleTo(&window));
    QTest::keyClicks(Field(window, "RHBBS"), QStringLiteral("qy2xyz@example.org"));
    QTest::keyClicks(Field(window, "SPowe"), QStringLiteral("0,5"));
    Find<QComboBox>(window, "scoring")->setCurrentIndex(1);
    QCOMPARE(Status(window), QString()); // nothing written yet to be outdated
    QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
    QVERIFY2(Status(window).startsWith(QStringLiteral("2 EDI logs written from contest.adi")),
             qPrintable(Status(window)));
    QCOMPARE(Find<QTableWidget>(window, "logs")->rowCount(), 2);
    const auto expected = CliLogs(log, {"--from", "2026-06-06T14:10", "--to", "2026-06-06T14:22", "--set",
                                        "PSect=SINGLE", "--set", "RHBBS=qy2xyz@example.org", "--set",
                                        "SPowe=0,5", "--scoring", "mgm"});
    QCOMPARE(expected.size(), std::size_t{2});
    QVERIFY(Written(dir.path()) == expected);
    auto *logs = Find<QTableWidget>(window, "logs");
    const std::string &first = expected.at(logs->item(0, 0)->text().toStdString());
    const std::size_t codxc = first.find("\r\nCODXC=") + 8;
    QCOMPARE(logs->item(0, 5)->text().toStdString(), first.substr(codxc, first.find(';', codxc) - codxc));
    Shot(window, "qt-way-back-written");
    // Each log checked at once, the row says so; its findings one click away.
    const int notes = logs->columnCount() - 1;
    QVERIFY2(logs->item(0, notes)->text().startsWith(QStringLiteral("checked: nothing refused, the score stands")),
             qPrintable(logs->item(0, notes)->text()));
    auto *checkLog = logs->cellWidget(0, notes - 1)->findChild<QPushButton *>(QStringLiteral("checkLog"));
    QVERIFY(checkLog != nullptr);
    checkLog->click();
    velmora::CheckWindow *check = nullptr;
    QTRY_VERIFY((check = qobject_cast<velmora::CheckWindow *>(QApplication::activeWindow())) != nullptr);
    QCOMPARE(check->Result().Logs.at(0).Rule, velmora::ScoringRule::Mgm);
    QVERIFY(check->Result().Logs.at(0).Passes());
    check->close();
    // A field that is not right is said at it, and nothing is written.
    QTest::keyClicks(Field(window, "PWWLo"), QStringLiteral("JO6"));
    QCOMPARE(Status(window), QString::fromUtf8(velmora::form::kOutdated));
    QCOMPARE(logs->rowCount(), 0);
    auto *error = window.findChild<QLabel *>(QStringLiteral("error-PWWLo"));
    QVERIFY(error->isVisibleTo(&window));
    // An error, not a hint: in the error colour, and read with its field.
    QCOMPARE(error->palette().color(QPalette::WindowText), QColor(0xA8, 0x00, 0x1C));
    QCOMPARE(Field(window, "PWWLo")->accessibleDescription(), error->text());
    QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
    QCOMPARE(Status(window), QStringLiteral("Nothing written: mend the field marked."));
  }

  // The contest of the table the log fits, under its heading: chosen, its
  // period and rule; the next window opens the next such log with it.
  void aContestOfTheTableIsChosenAndKept() {
    TempDir dir;
    std::string september = "Made for a test\n<ADIF_VER:5>3.1.4 <EOH>\n";
    for (int i = 0; i < 4; ++i)
      september += velmora::test::Record("QX" + std::to_string(i) + "ABC", "20260905", "150" + std::to_string(i), "2m");
    const QString log = QString::fromStdString(dir.Write("september.adi", september));
    {
      WayBackWindow window;
      window.OpenLog(log);
      auto *contest = Find<QComboBox>(window, "contest");
      QCOMPARE(contest->itemText(1), QStringLiteral("IARU Region 1 VHF 2026, 4 QSOs")); // below its heading
      Find<QComboBox>(window, "scoring")->setCurrentIndex(2);
      contest->setCurrentIndex(1);
      emit contest->activated(1); // as the user's choice
      QCOMPARE(Find<QLineEdit>(window, "from")->text(), QStringLiteral("2026-09-05 14:00"));
      QCOMPARE(Find<QComboBox>(window, "scoring")->currentIndex(), 0);
      QCOMPARE(Field(window, "PSect")->completer()->model()->rowCount(), 3); // SINGLE, MULTI, 6 HOURS
      QCOMPARE(window.Options().ContestPreset, std::string("iaru-r1-vhf"));
    }
    WayBackWindow again;
    again.OpenLog(log);
    QCOMPARE(Find<QComboBox>(again, "contest")->currentIndex(), 1);
    QCOMPARE(again.Options().ContestPreset, std::string("iaru-r1-vhf"));
  }

  // "Fill from an EDI log" is --header: the template's own station yields to
  // the ADIF's, so the fields show what the file takes as their hints, not
  // the template's as typed values.
  void fillsAsHeaderDoes() {
    TempDir dir;
    const fs::path log = dir.Write("contest.adi", Contest("20260606"));
    const fs::path templ = dir.Write("template.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
    WayBackWindow window;
    window.OpenLog(QString::fromStdString(log.string()));
    AnswerFileDialog(templ.string(), [&] { QTest::mouseClick(Find<QPushButton>(window, "fill"), Qt::LeftButton); });
    QCOMPARE(Status(window), QStringLiteral("The header of template.edi filled the form."));
    QCOMPARE(Field(window, "PWWLo")->text(), QString());
    QCOMPARE(Field(window, "PWWLo")->placeholderText(), QStringLiteral("JO62QM"));
    QCOMPARE(Field(window, "RName")->text(), QStringLiteral("Jane Example")); // the rest as filled
    QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
    QVERIFY(Written(dir.path()) ==
            CliLogs(log, {"--from", "2026-06-06T14:10", "--to", "2026-06-06T14:22", "--header",
                          QString::fromStdString(templ.string())}));
  }

  // The header is kept for the next start; Forget asks, then clears it.
  void keepsTheHeaderAndForgetsItWhenAsked() {
    {
      WayBackWindow window;
      QTest::keyClicks(Field(window, "RName"), QStringLiteral("Jane Example"));
      Find<QComboBox>(window, "scoring")->setCurrentIndex(2);
    }
    WayBackWindow again;
    QCOMPARE(Field(again, "RName")->text(), QStringLiteral("Jane Example"));
    QCOMPARE(Find<QComboBox>(again, "scoring")->currentIndex(), 2);
    AnswerFileDialog({}, [&] { QTest::mouseClick(Find<QPushButton>(again, "forget"), Qt::LeftButton); });
    QCOMPARE(Field(again, "RName")->text(), QString());
    QCOMPARE(Find<QComboBox>(again, "scoring")->currentIndex(), 0);
    WayBackWindow third;
    QCOMPARE(Field(third, "RName")->text(), QString());
    QCOMPARE(Find<QComboBox>(third, "scoring")->currentIndex(), 0);
  }

  // A logbook of two years is refused until one contest is chosen.
  void refusesALogbookUntilAPeriodIsChosen() {
    TempDir dir;
    const fs::path log = dir.Write("logbook.adi", velmora::test::TwoYears());
    WayBackWindow window;
    window.OpenLog(QString::fromStdString(log.string()));
    QVERIFY(Find<QComboBox>(window, "contest")->findText(QStringLiteral("All QSOs of the log")) < 0);
    Choose(window, QStringLiteral("Contest ID IARU-R1-VHF"));
    QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
    QVERIFY2(Status(window).contains(QStringLiteral("more than one contest")), qPrintable(Status(window)));
    QVERIFY(Written(dir.path()).empty());
    Choose(window, QStringLiteral("2024-09-07"));
    QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
    QVERIFY(Written(dir.path()) ==
            CliLogs(log, {"--from", "2024-09-07T14:10", "--to", "2024-09-07T14:22"}));
  }

  // The days: the last checked again as the first is mended, a typed one
  // kept when the contest changes.
  void theDaysAreTheUsers() {
    TempDir dir;
    const fs::path log = dir.Write("logbook.adi", velmora::test::TwoYears());
    WayBackWindow window;
    window.OpenLog(QString::fromStdString(log.string()));
    QLineEdit *first = Field(window, "TDate.first"), *last = Field(window, "TDate.last");
    QCOMPARE(first->text() + last->text(), QStringLiteral("2026-06-062026-06-06"));
    auto *lastError = Find<QLabel>(window, "error-TDate.last");
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("2026-06-08"));
    QCOMPARE(lastError->text(), QString::fromUtf8(velmora::form::kDaysInOrder));
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("2026-06-05"));
    QVERIFY(!lastError->isVisibleTo(&window));
    Choose(window, QStringLiteral("2024-09-07"));
    QCOMPARE(first->text(), QStringLiteral("2026-06-05"));
    QCOMPARE(last->text(), QStringLiteral("2026-06-06"));
    // A period typed leads the days the user left, and the list says it is typed.
    Choose(window, QStringLiteral("2026-06-06"));
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("2026-06-06")); // the contest's own day again
    auto *from = Find<QLineEdit>(window, "from");
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("2026-06-05 14:00"));
    QCOMPARE(Find<QComboBox>(window, "contest")->currentText(), QString::fromUtf8(velmora::form::kPeriodTyped));
    QCOMPARE(first->text() + " " + last->text(), QStringLiteral("2026-06-05 2026-06-06"));
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("2026-02-30 14:00"));
    QCOMPARE(Find<QLabel>(window, "fromError")->text(), QStringLiteral("2026-02-30 is no day of February 2026."));
  }

  // Of several files dropped the first is read, and the rest said; one is just read.
  void aDropReadsTheFirstFile() {
    TempDir dir;
    const QUrl log = QUrl::fromLocalFile(QString::fromStdString(dir.Write("contest.adi", Contest("20260606"))));
    const QUrl other = QUrl::fromLocalFile(QString::fromStdString(dir.Write("other.adi", Contest("20260607"))));
    const struct {
      QList<QUrl> urls;
      QString status;
    } cases[] = {
        {{log}, QString()},
        {{log, other}, QString::fromUtf8("ADIF \u2192 EDI takes one ADIF log: contest.adi is read, 1 other file left aside.")},
    };
    for (const auto &c : cases) {
      WayBackWindow window;
      QMimeData data;
      data.setUrls(c.urls);
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&window, &enter);
      QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&window, &drop);
      QCOMPARE(Find<QLineEdit>(window, "path")->text(), log.toLocalFile());
      QCOMPARE(Status(window), c.status);
    }
  }

  // What is wrong with a file is said in place.
  void refusesBadFilesInPlace() {
    TempDir dir;
    const struct {
      const char *name;
      std::string text;
      QString said;
    } cases[] = {
        {"letter.txt", "Dear contest manager,\n", QStringLiteral("\"letter.txt\" is not an ADIF log: it holds no ADIF field.")},
        {"hf.adi", Record("QX1ABC", "20260606", "1400", "20m"), QStringLiteral("\"hf.adi\" holds no QSO from 50 MHz up.")},
        {"echolink.adi", Record("QX1ABC", "20260606", "1400", "70cm", "<PROP_MODE:3>ECH "),
         QStringLiteral("\"echolink.adi\" holds no QSO from 50 MHz up that makes a line: its QSOs are 1 EchoLink QSO "
                        "(the internet), which no contest log takes.")},
        {"cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"),
         QString::fromUtf8("\"cup.edi\" is an EDI log: use EDI \u2192 ADIF, or Fill from an EDI log\u2026")},
    };
    WayBackWindow window;
    for (const auto &c : cases) {
      window.OpenLog(QString::fromStdString(dir.Write(c.name, c.text)));
      QCOMPARE(Find<QLabel>(window, "logError")->text(), c.said);
      QVERIFY(!Find<QPushButton>(window, "write")->isEnabled());
    }
    const fs::path folder = dir / "contests.adi";
    fs::create_directory(folder);
    window.OpenLog(QString::fromStdString(folder.string()));
    QCOMPARE(Find<QLabel>(window, "logError")->text(),
             QStringLiteral("\"%1\" is a folder, not a log.").arg(QString::fromStdString(folder.string())));
  }

  // Keyboard only: Tab visits the controls in the table's order (every one
  // there by its name; a table's own buttons are on its rows); Tab to a
  // field, type, Enter writes.
  void theKeyboardIsEnough() {
    TempDir dir;
    const fs::path log = dir.Write("contest.adi", Contest("20260606"));
    WayBackWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.OpenLog(QString::fromStdString(log.string()));
    std::vector<std::string> names;
    for (const velmora::form::Element &element : velmora::form::kWayBackElements) {
      if (element.acting)
        continue;
      if (element.kind != velmora::form::ElementKind::Header)
        names.emplace_back(element.name);
      else
        for (const std::string &key : velmora::form::HeaderKeys())
          names.push_back(velmora::form::FieldName(key));
    }
    std::vector<QWidget *> expected;
    for (const std::string &name : names) {
      auto *widget = window.findChild<QWidget *>(QString::fromStdString(name));
      QVERIFY2(widget != nullptr, name.c_str());
      if (widget->focusPolicy() & Qt::TabFocus)
        expected.push_back(widget);
    }
    Find<QLineEdit>(window, "path")->setFocus();
    std::vector<QWidget *> visited{QApplication::focusWidget()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited.push_back(QApplication::focusWidget());
    }
    QVERIFY(visited == expected);
    for (int i = 0; i < 60 && QApplication::focusWidget() != Field(window, "PSect"); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Field(window, "PSect"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("MULTI"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(Written(dir.path()) ==
            CliLogs(log, {"--from", "2026-06-06T14:10", "--to", "2026-06-06T14:22", "--set", "PSect=MULTI"}));
  }

  // The main window's way in: its button, and a dropped ADIF log.
  void theMainWindowOpensIt() {
    velmora::TForm1 main;
    main.show();
    TempDir dir;
    const fs::path log = dir.Write("wsjtx_log.adif", Contest("20260606"));
    main.OpenWayBack(QString::fromStdString(log.string()));
    WayBackWindow *back = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      if (auto *found = qobject_cast<WayBackWindow *>(widget))
        back = found;
    }
    QVERIFY(back != nullptr);
    QCOMPARE(Find<QLineEdit>(*back, "path")->text(), QString::fromStdString(log.string()));
    // Placed where the main window is, wholly on its screen: not at 0,0 with no window manager.
    QCoreApplication::processEvents();
    QVERIFY(back->pos() != QPoint(0, 0));
    QVERIFY(main.screen()->availableGeometry().contains(back->frameGeometry()));
    back->close();
  }
};

QTEST_MAIN(WayBackWindowTest)
#include "way_back_window_test.moc"
