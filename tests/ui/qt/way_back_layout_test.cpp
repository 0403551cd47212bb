// The way back's window (Qt, offscreen) as a user scrolls and writes it: the
// wheel, the result brought into sight, the folder the logs go to.
#include "tests/ui/qt/way_back_qt_support.h"

using namespace velmora::qt_test;
using velmora::WayBackWindow;
using velmora::test::Contest;
using velmora::test::TempDir;
namespace fs = std::filesystem;

class WayBackLayoutTest : public QObject {
  Q_OBJECT

  TempDir config_;

private slots:
  void initTestCase() { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string())); }
  void init() { QSettings(QStringLiteral("VELMORA"), QStringLiteral("VELMORA")).clear(); }

  // The logs go to the folder chosen, kept for the next start.
  void writesToTheFolderChosen() {
    TempDir dir;
    const fs::path log = dir.Write("contest.adi", Contest("20260606"));
    const fs::path folder = dir / "contests";
    fs::create_directory(folder);
    {
      WayBackWindow window;
      window.OpenLog(QString::fromStdString(log.string()));
      AnswerFileDialog(folder.string(),
                       [&] { QTest::mouseClick(Find<QPushButton>(window, "chooseFolder"), Qt::LeftButton); });
      QCOMPARE(Find<QLineEdit>(window, "folder")->text(), QString::fromStdString(folder.string()));
      QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
      QCOMPARE(Written(folder).size(), std::size_t{2});
      QVERIFY(Written(dir.path()).empty());
    }
    WayBackWindow again;
    QCOMPARE(Find<QLineEdit>(again, "folder")->text(), QString::fromStdString(folder.string()));
    Find<QLineEdit>(again, "folder")->selectAll(); // emptied: beside the log again, for the tests after
    QTest::keyClick(Find<QLineEdit>(again, "folder"), Qt::Key_Backspace);
    QCOMPARE(QSettings(QStringLiteral("VELMORA"), QStringLiteral("VELMORA")).value("WayBack/folder").toString(),
             QString());
  }

  // The wheel over a choice or a number the user did not pick scrolls the
  // form and changes nothing; with the focus it is the control's.
  void theWheelScrollsPastTheChoices() {
    WayBackWindow window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *scroll = window.findChild<QScrollArea *>();
    for (const char *name : {"scoring", "multiplier"}) {
      auto *control = Find<QWidget>(window, name);
      scroll->ensureWidgetVisible(control);
      const int scrolled = scroll->verticalScrollBar()->value();
      const QString before = name == std::string("scoring") ? Find<QComboBox>(window, name)->currentText()
                                                             : Find<QSpinBox>(window, name)->text();
      const QPointF at(control->width() / 2.0, control->height() / 2.0);
      QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(control, &wheel);
      const QString after = name == std::string("scoring") ? Find<QComboBox>(window, name)->currentText()
                                                            : Find<QSpinBox>(window, name)->text();
      QCOMPARE(after, before);
      QVERIFY2(scroll->verticalScrollBar()->value() != scrolled, name);
    }
  }

  // Write brings its result into sight: the status and the rows are below the long form.
  void writeShowsItsResult() {
    TempDir dir;
    const fs::path log = dir.Write("contest.adi", Contest("20260606"));
    WayBackWindow window;
    window.resize(700, 450);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OpenLog(QString::fromStdString(log.string()));
    QVERIFY(Find<QLabel>(window, "status")->visibleRegion().isEmpty());
    QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
    QVERIFY(Status(window).startsWith(QStringLiteral("2 EDI logs written")));
    QVERIFY(!Find<QLabel>(window, "status")->visibleRegion().isEmpty());
    QVERIFY(!Find<QTableWidget>(window, "logs")->visibleRegion().isEmpty());
    // A row's file, figures, buttons and notes are in view, the notes wrapped.
    window.resize(960, 700);
    QTest::mouseClick(Find<QPushButton>(window, "write"), Qt::LeftButton);
    auto *logs = Find<QTableWidget>(window, "logs");
    QCoreApplication::processEvents();
    QCOMPARE(logs->horizontalScrollBar()->maximum(), 0);
    QVERIFY(logs->cellWidget(0, logs->columnCount() - 2)->findChild<QPushButton *>(QStringLiteral("showLog")));
    QVERIFY(!logs->item(0, logs->columnCount() - 1)->text().isEmpty());
  }

};

QTEST_MAIN(WayBackLayoutTest)
#include "way_back_layout_test.moc"
