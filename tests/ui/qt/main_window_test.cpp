/*
 * Drives the converter's real window with simulated mouse, keyboard and drop input, then checks
 * the widgets, the boxes it opened and the files it wrote. A modal box blocks the click that
 * opened it, so an Answerer has to exist before the command starts: its timer goes on firing
 * inside the box's own event loop, records the box and closes it. Test slots build their own
 * windows and mostly work on logs in a temporary folder, where the output appears beside the
 * source. The settings are shared state: their folder is redirected once, before any window
 * exists, and they are emptied before each test.
 */
#include "ui/qt/main_window.h"

#include "ui/form/check_form.h"
#include "ui/qt/check_window.h"

#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

using velmora::CheckWindow;
using velmora::TForm1;
namespace form = velmora::form;
using velmora::test::ReadFile;
using velmora::test::SampleLog;
using velmora::test::TempDir;
using velmora::test::WriteFile;
namespace test = velmora::test;

namespace {

// One contact line of a log. startShowsEveryOutcome shows what becomes of it: 030524 is written as
// 20030524, 1405 as the time, and the 1 after the call as SSB.
const std::string kQso = "030524;1405;QX1ABC;1;59;001;59;002;;KO01AB;123;;;;";

// A font whose text lines are the given number of pixels high.
QFont FontWithLineHeight(int height) {
  // A font's pixel size is not its line height, which also depends on the font's ascent and
  // descent, so sizes 4 to 99 are tried in turn and the first match wins.
  for (int pixels = 4; pixels < 100; ++pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    if (QFontMetrics(font).height() == height)
      return font;
  }
  // qFatal ends the process, so the function never comes back without a font.
  qFatal("no font size gives %d-pixel lines", height);
}

// What a box showed, copied while it was open, because the box is closed by the time a test
// compares.
struct SeenBox {
  QString caption;
  QMessageBox::Icon icon;
  QString text;
  // Whether the progress bar was visible at the moment the box was recorded.
  bool progressShown;
};

// Answers the modal boxes and dialogs that open while a command runs, as a user
// would: each box is recorded and closed with Enter or Escape by turns.
class Answerer : public QObject {
public:
  // The window is not owned and must outlive the Answerer, which searches it for the progress bar
  // at each box.
  explicit Answerer(QWidget *window) : window_(window) {
    // The timer also fires in the nested event loop of a modal box, so Poll runs while the command
    // that opened the box is still waiting for an answer.
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start(5);
  }
  // In the order the boxes appeared. File dialogs are not recorded here.
  std::vector<SeenBox> boxes;
  // Has to close the dialog itself: one left open is handed over again at the next tick. Without a
  // handler the dialog is cancelled.
  std::function<void(QFileDialog *)> onFileDialog;
  std::deque<Qt::Key> keys; // the keys boxes are closed with; by turns when none
  std::function<void(QMessageBox *)> onBox; // before it is closed

private:
  // Handles at most one modal widget per tick. Boxes that follow each other within one command are
  // met by later ticks, each after the one before it has closed.
  void Poll() {
    // With no modal widget open this is null, both casts below give null as well, and the tick
    // does nothing.
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
      // Looked up anew for each box, because the bar exists just for part of a run.
      auto *bar = window_->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
      // Recorded before the handler and the key, since either may end the box. The turn counted
      // below also relies on this entry being in the list already.
      boxes.push_back({box->windowTitle(), box->icon(), box->text(), bar && bar->isVisible()});
      if (onBox)
        onBox(box);
      // The current box is already counted: the first makes the size 1, which is odd and gives
      // Enter, the second makes it 2 and gives Escape, the third gives Enter again.
      Qt::Key key = boxes.size() % 2 ? Qt::Key_Return : Qt::Key_Escape;
      // A listed key wins over the turn and is used up. Boxes answered this way still count for
      // the turns of later ones.
      if (!keys.empty()) {
        key = keys.front();
        keys.pop_front();
      }
      // The key goes where the user's would: to the box's focused button.
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
      if (onFileDialog)
        onFileDialog(dialog);
      else
        dialog->reject();
    }
  }
  QWidget *window_;
  QTimer timer_;
};

} // namespace

// QtTest runs the private slots as tests, except the special ones: initTestCase runs once at the
// beginning, init before each test and each data row, and controls_data supplies the rows for
// controls.
class MainWindowTest : public QObject {
  Q_OBJECT

private:
  // A member, so the settings folder lives as long as the test object and serves all slots.
  TempDir config_;
  // Finds a control by object name and type. A missing one ends the whole program, which is why
  // callers use the result without a null check; the names are therefore a contract with the
  // window.
  template <typename T> T *Control(TForm1 &window, const char *name) {
    auto *control = window.findChild<T *>(QString::fromLatin1(name));
    if (!control)
      qFatal("no control %s", name);
    return control;
  }

  // Clicks Start and returns the boxes it showed.
  std::vector<SeenBox> Start(TForm1 &window) {
    // Must be in place before the click: mouseClick does not return until the boxes opened by
    // Start have been closed, and nothing else here would close them.
    Answerer answerer(&window);
    QTest::mouseClick(Control<QPushButton>(window, "Button1"), Qt::LeftButton);
    return answerer.boxes;
  }

private slots:
  // Every window starts from settings of its own, in a folder of the test's.
  void initTestCase() { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string())); }
  // The window remembers format and contest id between runs, so without this the choice made in
  // one slot would be the starting state of the next.
  void init() { QSettings(QStringLiteral("VELMORA"), QStringLiteral("VELMORA")).clear(); }

  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("checked"); // -1: not a check box

    const struct {
      const char *name, *text;
      QRect geometry;
      int checked;
    } rows[] = {
        {"Label1", "Source file", {24, 10, 50, 13}, -1},
        {"Edit1", "", {24, 24, 337, 21}, -1},
        {"Button4", "Browse", {384, 24, 73, 25}, -1},
        {"Label3", "Comments for all QSOs", {24, 48, 108, 13}, -1},
        {"Edit2", "", {24, 64, 249, 21}, -1},
        {"Button1", "Start", {288, 64, 73, 121}, -1},
        {"Button2", "Info", {384, 64, 75, 49}, -1},
        {"Button3", "Exit", {384, 136, 73, 49}, -1},
        {"GroupBox1", "Place in ADIF fields", {24, 96, 121, 89}, -1},
        {"CheckBox2", "Serial sent", {8, 16, 73, 17}, 1},
        {"CheckBox3", "Serial received", {8, 32, 89, 17}, 1},
        {"CheckBox1", "WWL", {8, 48, 81, 17}, 1},
        {"GroupBox2", "Place as COMMENT", {152, 96, 121, 89}, -1},
        {"CheckBox6", "Used Call", {8, 16, 81, 17}, 1},
        {"CheckBox5", "Own QTH", {8, 32, 89, 17}, 1},
        {"CheckBox4", "Own WWL", {8, 48, 81, 17}, 1},
        {"CheckBox7", "QRB (points)", {8, 64, 81, 17}, 1},
        {"Label4", "Output format", {24, 197, 65, 13}, -1},
        {"ComboBox1", "DX4WIN", {104, 193, 169, 21}, -1},
        {"Label5", "Contest ID", {288, 197, 51, 13}, -1},
        {"Edit3", "", {352, 193, 105, 21}, -1},
    };
    // The control's name doubles as the row's name, so a failure names the control.
    for (const auto &row : rows)
      QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromLatin1(row.text)
                              << row.geometry << row.checked;
  }

  // Checks one control at the designed size and at double size. With 26-pixel lines the scale is
  // 2, so Edit1's 24, 24, 337, 21 has to become 48, 48, 674, 42.
  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(int, checked);
    for (const int lineHeight : {13, 26}) {
      TForm1 window(FontWithLineHeight(lineHeight));
      const double scale = lineHeight / 13.0;
      // Each of the four numbers is rounded on its own, so a scaled right edge is the sum of two
      // rounded values and not a rounded sum.
      const QRect expected(qRound(geometry.x() * scale), qRound(geometry.y() * scale),
                           qRound(geometry.width() * scale), qRound(geometry.height() * scale));
      // Searched directly and not through Control, so that a missing control fails its own row and
      // the other rows still run.
      auto *control = window.findChild<QWidget *>(name);
      QVERIFY(control);
      QCOMPARE(control->pos(), expected.topLeft());
      QString shown;
      if (auto *label = qobject_cast<QLabel *>(control)) {
        shown = label->text(); // labels size themselves to their text
      } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        shown = box->text();
        // The -1 of other controls never gets here, as this branch takes check boxes alone.
        QCOMPARE(box->isChecked(), checked == 1);
        QCOMPARE(box->height(), expected.height());
        QVERIFY(box->width() >= expected.width()); // grows only for a wide substitute font
        // right() is the last pixel inside the rectangle, so it has to be strictly less than the
        // parent's width.
        QVERIFY(box->geometry().right() < box->parentWidget()->width());
      } else {
        // Neither a label nor a check box, so the size has to match exactly in both directions.
        QCOMPARE(control->size(), expected.size());
        if (auto *button = qobject_cast<QPushButton *>(control))
          shown = button->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
          shown = edit->text();
        else if (auto *group = qobject_cast<QGroupBox *>(control))
          shown = group->title();
        else if (auto *choice = qobject_cast<QComboBox *>(control))
          shown = choice->currentText();
      }
      // A control of a type not handled above leaves this text empty and fails wherever the row
      // expects some.
      QCOMPARE(shown, text);
    }
  }

  void window() {
    // The second height gives a scale of 20 / 13: the width 479 becomes 736.9 and rounds to 737,
    // the height 274 becomes 421.5 and rounds to 422.
    for (const int lineHeight : {13, 20}) {
      TForm1 window(FontWithLineHeight(lineHeight));
      const double scale = lineHeight / 13.0;
      QCOMPARE(window.windowTitle(), QStringLiteral("VELMORA (ADIF)"));
      QCOMPARE(window.size(), QSize(qRound(479 * scale), qRound(274 * scale))); // with ADIF -> EDI
      // Equal limits mean the user cannot resize the window.
      QCOMPARE(window.minimumSize(), window.maximumSize());
      // The position is the same at both scales; unlike the size it does not grow with the font.
      QCOMPARE(window.pos(), QPoint(303, 208));
      QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
      QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
      QVERIFY(!window.windowIcon().isNull());
      QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Edit2"))->maxLength(), 40);
      QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->maxLength(), 40);
      auto *format = window.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
      QCOMPARE(format->count(), 2);
      QCOMPARE(format->itemText(0), QStringLiteral("DX4WIN"));
      QCOMPARE(format->itemText(1), QStringLiteral("ADIF 3 for other logbooks"));
      // The bar does not exist until a run shows it.
      QVERIFY(!window.findChild<QProgressBar *>());
    }
  }

  // Shown, the window keeps its designed place where the whole of it fits on
  // the screen, and moves just enough to fit where it would not (text lines
  // half as high again, as at 144 DPI, on the 800-pixel offscreen screen).
  void staysWhollyOnTheScreen() {
    for (const int lineHeight : {13, 20}) {
      TForm1 window(FontWithLineHeight(lineHeight));
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QTest::qWait(20); // the second look, with the frame
      // Compared with the frame and not the bare window, so the title bar and borders must be on
      // the screen too.
      const QRect area = window.screen()->availableGeometry();
      const QRect frame = window.frameGeometry();
      QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                    .arg(frame.x()).arg(frame.y())
                                                    .arg(frame.width()).arg(frame.height())
                                                    .arg(area.width()).arg(area.height())));
      // right() and bottom() name the last pixel, hence the + 1. On a screen 800 pixels wide the
      // small window ends at 303 + 479 = 782 and fits, frame borders aside; the large one would
      // end at 303 + 737 = 1040 and has to move.
      const bool fitsAsDesigned = 303 + frame.width() <= area.right() + 1 &&
                                  208 + frame.height() <= area.bottom() + 1;
      if (fitsAsDesigned)
        QCOMPARE(window.pos(), QPoint(303, 208));
      else
        QVERIFY(window.pos() != QPoint(303, 208));
    }
  }

  void tabOrderWrapsBothWays() {
    TForm1 window;
    window.show();
    // Without an active window QApplication::focusWidget() is null, and the key clicks below would
    // have no target.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit1"));
    // Starts after Edit1, which has the focus at first. Sixteen Tabs therefore end on Edit1 again,
    // and that closes the circle.
    const QStringList forward = {"Button1",   "Button4",   "Edit2",     "Button2", "Button3",
                                 "CheckBox2", "CheckBox3", "CheckBox1", "CheckBox6",
                                 "CheckBox5", "CheckBox4", "CheckBox7", "ComboBox1",
                                 "Button5",   "Button6",   "Edit1"}; // Edit3 takes no input while DX4WIN is chosen
    QStringList seen;
    for (int i = 0; i < forward.size(); ++i) {
      // Each key goes to whichever widget has the focus now, so the loop walks the chain as the
      // window defines it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, forward);
    seen.clear();
    for (int i = 0; i < forward.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      seen << QApplication::focusWidget()->objectName();
    }
    // The same circle in reverse. From Edit1 the first step back is Button6, the entry before last
    // in the forward list; the loop then begins at Button5, two before the end, and runs down to
    // Button1 before Edit1 closes the circle.
    QStringList backward = {"Button6"};
    for (int i = forward.size() - 3; i >= 0; --i)
      backward << forward[i];
    backward << "Edit1";
    QCOMPARE(seen, backward);
    // With ADIF 3 chosen, the contest id comes last of the designed row,
    // before the way back's button.
    Control<QComboBox>(window, "ComboBox1")->setCurrentIndex(1);
    Control<QLineEdit>(window, "Edit1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ComboBox1"));
  }

  // Alt+C opens the check's window; one window, brought back by the button.
  void theCheckOpensFromItsButton() {
    TForm1 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    // Activation arrives through the event loop, and for a moment no window may be active, so this
    // retries until there is an active window other than the main one.
    QTRY_VERIFY(QApplication::activeWindow() != &window && QApplication::activeWindow() != nullptr);
    auto *check = qobject_cast<CheckWindow *>(QApplication::activeWindow());
    QVERIFY(check != nullptr);
    QCOMPARE(check->windowTitle(), QString::fromUtf8(form::kCheckTitle));
    // Pressed while the check's window is already open, so a second window would show up in the
    // count below.
    Control<QPushButton>(window, "Button6")->click();
    int checks = 0;
    // Goes through all top-level windows and adds 1 for each visible one of the check's type; the
    // main window and hidden ones add 0.
    for (QWidget *top : QApplication::topLevelWidgets())
      checks += qobject_cast<CheckWindow *>(top) != nullptr && top->isVisible();
    QCOMPARE(checks, 1);
    check->close();
  }

  void edit2RefusesTheFortyFirstCharacter() {
    TForm1 window;
    auto *edit = Control<QLineEdit>(window, "Edit2");
    // Sent as 41 separate key presses, so the limit is met as in typing and the last one leaves
    // the text as it was.
    QTest::keyClicks(edit, QString(41, QLatin1Char('c')));
    QCOMPARE(edit->text(), QString(40, QLatin1Char('c')));
  }

  // Enter and Escape in a field or a check box must neither start a run nor close anything, while
  // Enter, keypad Enter and Space on the focused Start button each run it once.
  void keysPressOnlyTheFocusedButton() {
    TempDir dir;
    const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    // The output's name is the source's name without its extension, plus _new.adi, in the same
    // folder.
    const std::string output = dir / "log_new.adi";
    TForm1 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *edit = Control<QLineEdit>(window, "Edit1");
    edit->setText(QString::fromStdString(source));

    for (auto *target : std::initializer_list<QWidget *>{
             edit, Control<QLineEdit>(window, "Edit2"), Control<QCheckBox>(window, "CheckBox1")}) {
      target->setFocus();
      Answerer answerer(&window);
      QTest::keyClick(target, Qt::Key_Return);
      QTest::keyClick(target, Qt::Key_Escape);
      // Several ticks of the 5 ms timer, so a box that opened a little late would still be
      // recorded.
      QTest::qWait(30);
      QVERIFY2(answerer.boxes.empty(), qPrintable(target->objectName()));
      QVERIFY(!std::filesystem::exists(output));
    }
    // The keys must not have toggled the check box either.
    QVERIFY(Control<QCheckBox>(window, "CheckBox1")->isChecked());

    auto *start = Control<QPushButton>(window, "Button1");
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      // Removed before each key, so that finding the file afterwards proves this very key started
      // a run.
      std::filesystem::remove(output);
      start->setFocus();
      Answerer answerer(&window);
      QTest::keyClick(start, key);
      QTRY_COMPARE(answerer.boxes.size(), std::size_t{1});
      QCOMPARE(answerer.boxes[0].caption, QStringLiteral("Information"));
      QVERIFY(std::filesystem::exists(output));
    }
  }

  // A keyboard user after every box and the file dialog: the focus is back on
  // the control that had it, and Tab goes on from there.
  void focusComesBackAfterEveryBox() {
    TempDir dir;
    const auto good = dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    // Each case has a source for Edit1, a button, the key that presses it and the number of
    // message boxes expected. The file dialog counts as 0, since the Answerer records message
    // boxes alone.
    const struct {
      const char *name;
      std::string source;
      const char *button;
      Qt::Key press;
      int boxes;
    } cases[] = {
        {"summary", good, "Button1", Qt::Key_Return, 1},
        {"error box", "", "Button1", Qt::Key_Space, 1},
        {"application error box",
         dir.Write("bad.edi", SampleLog("144 MHz", "[QSORecords;x]", {kQso})), "Button1",
         Qt::Key_Return, 1},
        {"plain box", dir.Write("noband.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso})),
         "Button1", Qt::Key_Return, 1},
        {"Info", good, "Button2", Qt::Key_Return, 1},
        {"file dialog cancelled", "", "Button4", Qt::Key_Space, 0},
    };
    TForm1 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const auto &c : cases) {
      Control<QLineEdit>(window, "Edit1")->setText(QString::fromStdString(c.source));
      auto *button = Control<QPushButton>(window, c.button);
      button->setFocus();
      Answerer answerer(&window);
      QTest::keyClick(button, c.press);
      // The cases share one loop, so the message carries the case's name to tell which one failed.
      QVERIFY2(answerer.boxes.size() == std::size_t(c.boxes), c.name);
      // The window becomes active again through the event loop, after the box has closed, so this
      // has to wait before the focus can be judged.
      QTRY_VERIFY2(QApplication::activeWindow() == &window, c.name);
      QVERIFY2(QApplication::focusWidget() == button, c.name);
      // One step forward and one back has to end on the same button, which shows the focus is a
      // working place in the Tab order.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      QVERIFY2(QApplication::focusWidget() == button, c.name);
    }
  }

  void browseKeepsTheLastChosenFile() {
    TempDir dir;
    const auto chosen = dir.Write("chosen.edi", "x");
    TForm1 window;
    auto *edit = Control<QLineEdit>(window, "Edit1");
    auto *browse = Control<QPushButton>(window, "Button4");

    // Cancelling before any choice clears the field.
    edit->setText(QStringLiteral("typed.edi"));
    {
      // Has no file dialog handler, so the dialog is cancelled.
      Answerer answerer(&window);
      QTest::mouseClick(browse, Qt::LeftButton);
    }
    QCOMPARE(edit->text(), QString());

    QStringList filters;
    {
      // Each dialog gets an Answerer in a block of its own. Two alive at once would both act on
      // the same dialog.
      Answerer answerer(&window);
      answerer.onFileDialog = [&](QFileDialog *dialog) {
        // The offered filters followed by the selected one, so a single filter appears twice in
        // the comparison below.
        filters = dialog->nameFilters() << dialog->selectedNameFilter();
        // Typed into the file name field, as a user does: selectFile leaves
        // the field alone once it has the focus, and accept would then
        // only open the folder.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The field belongs to Qt's own file dialog; a native dialog of the platform has no such
        // child widget.
        QVERIFY(name != nullptr);
        name->setText(QString::fromStdString(chosen));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
      };
      QTest::mouseClick(browse, Qt::LeftButton);
    }
    QCOMPARE(filters, (QStringList{"All files (*)", "All files (*)"}));
    QCOMPARE(edit->text(), QString::fromStdString(chosen));

    // Typing another path, then cancelling (here from a double-click), puts the
    // chosen file back; the dialog offers it again.
    edit->setText(QStringLiteral("other.edi"));
    QStringList offered;
    {
      Answerer answerer(&window);
      answerer.onFileDialog = [&](QFileDialog *dialog) {
        // Read before the dialog is closed: this is the file it had selected on opening.
        offered = dialog->selectedFiles();
        dialog->reject();
      };
      QTest::mouseDClick(edit, Qt::LeftButton);
    }
    QCOMPARE(offered, QStringList{QString::fromStdString(chosen)});
    QCOMPARE(edit->text(), QString::fromStdString(chosen));
  }

  void startShowsEveryOutcome() {
    TempDir dir;
    TForm1 window;
    window.show();
    auto *edit = Control<QLineEdit>(window, "Edit1");

    auto boxes = Start(window);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].text, QStringLiteral("No source file set!"));

    const QString missing = QString::fromStdString(dir / "missing.edi");
    edit->setText(missing);
    boxes = Start(window);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, "\"" + missing + "\" file not found.");

    // The plain box shows while the progress bar does, docked at the bottom.
    const auto noBand = dir.Write("noband.edi", SampleLog("160 MHz", "[QSORecords;1]", {kQso}));
    edit->setText(QString::fromStdString(noBand));
    // Filled during the run, because the bar is gone by the time the click returns.
    QRect barGeometry;
    {
      Answerer answerer(&window);
      QTimer probe;
      // A second timer beside the Answerer's. It also fires while the box is open and keeps the
      // last geometry it saw.
      connect(&probe, &QTimer::timeout, &window, [&] {
        if (auto *bar = window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1")))
          barGeometry = bar->geometry();
      });
      probe.start(1);
      QTest::mouseClick(Control<QPushButton>(window, "Button1"), Qt::LeftButton);
      boxes = answerer.boxes;
    }
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].caption, QStringLiteral("VELMORA"));
    QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(boxes[0].text, QStringLiteral("No valid band!"));
    QVERIFY(boxes[0].progressShown);
    const int barHeight = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    // The full width of the window, with its lower edge on the window's. The height is that of a
    // scroll bar in the current style.
    QCOMPARE(barGeometry, QRect(0, window.height() - barHeight, window.width(), barHeight));
    QVERIFY(!window.findChild<QProgressBar *>());

    // Every check box cleared: the comment is the common comment alone.
    const auto good = dir.Write("good.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    edit->setText(QString::fromStdString(good));
    // With all seven off, the record below has no serial numbers and no locator, and nothing but
    // Edit2's text in its comment.
    for (const char *name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                             "CheckBox6", "CheckBox7"})
      Control<QCheckBox>(window, name)->setChecked(false);
    Control<QLineEdit>(window, "Edit2")->setText(QStringLiteral("Grüße"));
    boxes = Start(window);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].caption, QStringLiteral("Information"));
    QCOMPARE(boxes[0].icon, QMessageBox::Information);
    QCOMPARE(boxes[0].text, QStringLiteral("Number of records: 1\nOutput file: ") +
                                QString::fromStdString(dir / "good_new.adi"));
    // The summary opens after the bar has gone, unlike the plain box above, which opens while it
    // still shows.
    QVERIFY(!boxes[0].progressShown);
    // Lengths count UTF-8 bytes: the comment has 5 characters but 7 bytes, as its two non-ASCII
    // letters take two each. The literal is split before the last e because e is a hexadecimal
    // digit and would otherwise join the escape.
    QVERIFY(ReadFile(dir / "good_new.adi")
                .ends_with("<QSO_DATE:8>20030524 <TIME_ON:4>1405 <CALL:6>QX1ABC <BAND:2>2M "
                           "<MODE:3>SSB <RST_SENT:2>59 <RST_RCVD:2>59 <COMMENT:7>Gr\xC3\xBC\xC3\x9F"
                           "e <EOR>\r\n"));
  }

  void failuresShowTheApplicationErrorBoxAndTheWindowStaysUsable() {
    TempDir dir;
    TForm1 window;
    window.show();
    const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    Control<QLineEdit>(window, "Edit1")->setText(QString::fromStdString(source));

    // A folder where the output should be: the message names it.
    std::filesystem::create_directory(dir / "log_new.adi");
    // A file cannot be written where a folder has its name, so the run fails on opening the
    // output.
    auto boxes = Start(window);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].caption, QStringLiteral("VELMORA"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].text,
             "Cannot write \"" + QString::fromStdString(dir / "log_new.adi") + "\": I/O error 21.");
    // The bar has to go on the failure path too, or the next run would find it still there.
    QVERIFY(!window.findChild<QProgressBar *>());

    // With the empty folder out of the way the same window must succeed, which shows the failure
    // left no state behind.
    std::filesystem::remove(dir / "log_new.adi");
    boxes = Start(window);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].caption, QStringLiteral("Information"));
  }

  // The summary box adds the run's notes below the designed text: an ADIF 3
  // run with text transliterated from Windows-1251, and a line marked ERROR.
  void theSummaryShowsTheRunsNotes() {
    TempDir dir;
    TForm1 window;
    window.show();
    std::string log = SampleLog("144 MHz", "[QSORecords;2]",
                                {kQso, "030524;1407;QX9ERR;1;59;003;59;004;;KO01AB;12;ERROR;;"});
    // Replaces exactly the 10 characters of the sample's address line. The new bytes are
    // Windows-1251 and not valid UTF-8, so the converter has to fall back to that code page.
    log.replace(log.find("PAdr1=Home"), 10, "PAdr1=\xE3.\xCA\xC0\xC2\xC0\xD0\xCD\xC0");
    const auto source = dir.Write("log.edi", log);
    Control<QLineEdit>(window, "Edit1")->setText(QString::fromStdString(source));
    Control<QComboBox>(window, "ComboBox1")->setCurrentIndex(1);
    {
    Answerer answerer(&window);
    // Called while the box is still open, so the picture shows it as the user would see it.
    answerer.onBox = [](QMessageBox *box) {
      std::filesystem::create_directories(VELMORA_ARTEFACTS_DIR);
      box->grab().save(QStringLiteral(VELMORA_ARTEFACTS_DIR "/qt-summary-notes.png"));
    };
    QTest::mouseClick(Control<QPushButton>(window, "Button1"), Qt::LeftButton);
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    QCOMPARE(answerer.boxes[0].caption, QStringLiteral("Information"));
    // The first count is 2 although the line marked ERROR gave no record; the notes below it
    // report the 1 that was written.
    QCOMPARE(answerer.boxes[0].text,
             "Number of records: 2\nOutput file: " + QString::fromStdString(dir / "log_new.adi") +
                 "\n\n1 record written\nline 10: no record (marked ERROR)\n"
                 "1 record with text made printable ASCII\n"
                 "text that is not UTF-8 read as windows-1251");
    // Five characters of label and space plus the nine of the transliterated place make the 14.
    QVERIFY(ReadFile(dir / "log_new.adi").find("<NOTES:14>QTH: g.KAVARNA") != std::string::npos);
    }

    // The next run's box has only its own notes: none.
    Control<QComboBox>(window, "ComboBox1")->setCurrentIndex(0);
    // Overwrites the same source with a plain log, and the same window runs it, so notes kept from
    // the run before would show in the box.
    WriteFile(source, SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    const auto boxes = Start(window);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text,
             "Number of records: 1\nOutput file: " + QString::fromStdString(dir / "log_new.adi"));
  }

  // Calls the progress methods directly, without a run. ShowProgress has to come first because it
  // creates the bar, and HideProgress removes it again.
  void progressBarFollowsTheRun() {
    TForm1 window;
    window.show();
    window.ShowProgress();
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    window.SetProgressMax(1'000'000);
    window.SetProgressPosition(500'000);
    QCOMPARE(bar->value(), 500'000);
    window.SetProgressPosition(1'000'000); // the end always shows full
    QCOMPARE(bar->value(), 1'000'000);
    window.HideProgress();
    QVERIFY(!window.findChild<QProgressBar *>());
  }

  void progressBarPictureMatchesEveryPosition() {
    // Positions are passed on only when the filled pixels change; after every
    // call the bar must still look as the position says. Maximums below,
    // near and above the bar's width in pixels, run after run.
    TForm1 window;
    window.show();
    for (const int maximum : {1, 7, 100, 441, 442, 443, 5000, 99'991}) {
      window.ShowProgress();
      auto *bar = window.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
      // 64 bits wide, so the products below are computed in 64 bits as well.
      const std::int64_t width = bar->width();
      window.SetProgressMax(maximum);
      for (int position = 1; position <= maximum; ++position) {
        window.SetProgressPosition(position);
        // Compares filled pixels, not values. With a bar 479 pixels wide and a maximum of 5000,
        // position 10 gives 4790 / 5000 = 0 and position 11 gives 5269 / 5000 = 1, so the bar may
        // stay at 0 up to position 10 but has to move at 11.
        if (bar->value() * width / maximum != std::int64_t{position} * width / maximum)
          QFAIL(qPrintable(QStringLiteral("maximum %1, position %2: bar shows %3")
                               .arg(maximum).arg(position).arg(bar->value())));
      }
      // At the end the value itself has to be exact; the same number of pixels is not enough.
      QCOMPARE(bar->value(), maximum);
      window.HideProgress();
    }
  }

  void aDroppedFileGoesIntoEdit1() {
    TempDir dir;
    const auto first = dir.Write("first.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    const auto second = dir.Write("second.edi", "x");
    TForm1 window;
    window.show();
    auto *edit1 = Control<QLineEdit>(window, "Edit1");
    auto *edit2 = Control<QLineEdit>(window, "Edit2");
    edit1->setText(QStringLiteral("typed.edi"));
    edit2->setText(QStringLiteral("Tnx"));
    // Onto every control, even the text fields: the path replaces Edit1's text.
    for (QWidget *target : std::initializer_list<QWidget *>{
             edit2, edit1, Control<QPushButton>(window, "Button1"), &window}) {
      QMimeData data;
      // Two files are dropped and the first one counts; the second must not appear anywhere.
      data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                    QUrl::fromLocalFile(QString::fromStdString(second))});
      // A text field would by itself accept dropped text. This one differs from the file's path,
      // so inserting it would be noticed.
      data.setText(QStringLiteral("file:///elsewhere.edi"));
      const QPoint at = target->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      // Toolkits offer the drop only after the drag has been accepted on entering, so this matters
      // as much as the drop itself.
      QVERIFY2(enter.isAccepted(), qPrintable(target->objectName()));
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
      QCOMPARE(edit1->text(), QString::fromStdString(first));
      QCOMPARE(edit2->text(), QStringLiteral("Tnx"));
      // Put back so that the next target's drop has to change the field again.
      edit1->setText(QStringLiteral("typed.edi"));
    }
    // Nothing started: no output, no box.
    QVERIFY(!std::filesystem::exists(dir / "first_new.adi"));
  }

  // While a run is on, a click on Start, Enter on Start, a dropped file and
  // the close button change nothing: they wait, as the run lets waiting input
  // through before its summary, and find the window taking no command. The
  // output is that of a run nobody touched.
  void aRunTakesNoCommandUntilItHasEnded() {
    TempDir dir;
    // A million records keep the run going long enough to let waiting input through in the middle
    // of it.
    std::string log = "[REG1TEST;1]\r\nPCall=QY2XYZ\r\nPWWLo=JO91AB\r\nPBand=144 MHz\r\n"
                      "[QSORecords;1000000]\r\n";
    // 1000 + i % 1000 keeps the time at four digits, from 1000 to 1999, and the calls go round
    // from QX0ABC to QX9ABC.
    for (int i = 0; i < 1'000'000; ++i)
      log += "030524;" + std::to_string(1000 + i % 1000) + ";QX" + std::to_string(i % 10) +
             "ABC;1;59;" + std::to_string(i % 1000) + ";59;001;;JO11AB;12;;;;\r\n";
    const auto source = dir.Write("big.edi", log);
    const auto other = dir.Write("other.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    const std::string output = dir / "big_new.adi";
    std::string untouched;
    // The untouched run has to come first: its output is kept in memory for comparison, since the
    // second run writes to the same file.
    for (const bool touched : {false, true}) {
      TForm1 window;
      window.show();
      auto *edit1 = Control<QLineEdit>(window, "Edit1");
      auto *start = Control<QPushButton>(window, "Button1");
      edit1->setText(QString::fromStdString(source));
      QMimeData data; // a drop event does not own its data
      if (touched) {
        const QPoint at = start->rect().center();
        // Posted events wait in the queue and belong to it, hence new. Queued before the run
        // begins, they are delivered when the run lets events through.
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
          QCoreApplication::postEvent(start, new QMouseEvent(type, at, start->mapToGlobal(at),
                                                             Qt::LeftButton, Qt::LeftButton,
                                                             Qt::NoModifier));
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
          QCoreApplication::postEvent(start, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier));
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
        QCoreApplication::postEvent(&window, new QDropEvent(QPointF(10, 10), Qt::CopyAction, &data,
                                                            Qt::LeftButton, Qt::NoModifier));
        // Sent as an event, as the close button would cause; the window has to refuse it and stay
        // visible.
        QCoreApplication::postEvent(&window, new QCloseEvent);
      }
      Answerer answerer(&window);
      start->setFocus();
      start->click(); // at once: the waiting input comes during the run
      // A second box would mean that the waiting click or Enter had started another run.
      QCOMPARE(answerer.boxes.size(), std::size_t{1});
      QCOMPARE(answerer.boxes[0].text, "Number of records: 1000000\nOutput file: " +
                                           QString::fromStdString(output));
      QCOMPARE(edit1->text(), QString::fromStdString(source));
      QVERIFY(window.isVisible());
      QVERIFY(!std::filesystem::exists(dir / "other_new.adi"));
      if (touched)
        QVERIFY(ReadFile(output) == untouched);
      else
        untouched = ReadFile(output);
      QVERIFY(window.close()); // and it closes once the run is over
    }
  }

  // ADIF 3 with a contest id from the window writes what velmora-cli writes
  // for the same log and choices.
  void adif3WithAContestIdIsWhatTheCommandLineWrites() {
    TempDir dir;
    // A copy of the example in the test's folder, so the output is written there and not into the
    // source tree.
    const auto source = dir.Write("cup.edi", ReadFile(VELMORA_SOURCE_DIR "/examples/cup.edi"));
    // Stays in force until the slot ends, so both the window's run and the command line's fall
    // under it.
    const test::SourceDateEpoch epoch("1781222400");
    TForm1 window;
    window.show();
    Control<QLineEdit>(window, "Edit1")->setText(QString::fromStdString(source));
    Control<QLineEdit>(window, "Edit2")->setText(QStringLiteral("Grüße, tnx"));
    Control<QCheckBox>(window, "CheckBox7")->setChecked(false);
    Control<QComboBox>(window, "ComboBox1")->setCurrentIndex(1);
    Control<QLineEdit>(window, "Edit3")->setText(QStringLiteral("IARU-R1-VHF"));
    const auto boxes = Start(window);
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].caption, QStringLiteral("Information"));
    const std::string fromWindow = ReadFile(dir / "cup_new.adi");
    // Removed so that the comparison cannot pass on the window's own output if the command line
    // writes nothing.
    std::filesystem::remove(dir / "cup_new.adi");
    QProcess cli;
    // The options mirror the window's choices: --no-qrb stands for the cleared CheckBox7. The
    // arguments go to the program without a shell, so the space in the comment needs no quoting.
    cli.start(QStringLiteral(VELMORA_CLI_PATH),
              {"--format", "adif3", "--contest-id", "IARU-R1-VHF", "--comment", "Grüße, tnx",
               "--no-qrb", QString::fromStdString(source)});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(ReadFile(dir / "cup_new.adi"), fromWindow);
    QVERIFY(fromWindow.find("<CONTEST_ID:11>IARU-R1-VHF <EOR>") != std::string::npos);
  }

  // The format and the contest id come back at the next start; the switches
  // and the comment start as designed; values that are not valid are ignored.
  void formatAndContestIdAreRemembered() {
    {
      // The block ends the first window's life before the second one is built, as between two
      // starts of the program.
      TForm1 first;
      QCOMPARE(Control<QComboBox>(first, "ComboBox1")->currentIndex(), 0);
      QVERIFY(!Control<QLineEdit>(first, "Edit3")->isEnabled());
      QVERIFY(!Control<QLabel>(first, "Label5")->isEnabled());
      QCOMPARE(Control<QLineEdit>(first, "Edit3")->text(), QString());
      // Choosing ADIF 3 enables the contest id at once; typing into the field below depends on
      // that.
      Control<QComboBox>(first, "ComboBox1")->setCurrentIndex(1);
      QVERIFY(Control<QLineEdit>(first, "Edit3")->isEnabled());
      QTest::keyClicks(Control<QLineEdit>(first, "Edit3"), QStringLiteral("TEST-2M"));
      Control<QCheckBox>(first, "CheckBox2")->setChecked(false);
      Control<QLineEdit>(first, "Edit2")->setText(QStringLiteral("Tnx"));
    }
    QVERIFY(std::filesystem::exists(config_ / "VELMORA/VELMORA.conf"));
    {
      TForm1 again;
      QCOMPARE(Control<QComboBox>(again, "ComboBox1")->currentIndex(), 1);
      QVERIFY(Control<QLineEdit>(again, "Edit3")->isEnabled());
      QCOMPARE(Control<QLineEdit>(again, "Edit3")->text(), QStringLiteral("TEST-2M"));
      QVERIFY(Control<QCheckBox>(again, "CheckBox2")->isChecked());
      QCOMPARE(Control<QLineEdit>(again, "Edit2")->text(), QString());
    }
    // Values as another program or a hand edit might leave them. The format must match exactly, so
    // adif4, ADIF3 and the number 42 fall back to the first choice. An id with a space, with 41
    // characters or with non-ASCII letters comes back empty, while <b> is kept as plain text. The
    // last row keeps a valid id although DX4WIN does not use it.
    const struct {
      QVariant format, contestId;
      int index;
      QString shown;
    } stored[] = {
        {QStringLiteral("adif4"), QStringLiteral("MY CONTEST"), 0, QString()},
        {QStringLiteral("ADIF3"), QString(41, QLatin1Char('X')), 0, QString()},
        {42, QStringLiteral("Gr\u00fc\u00dfe"), 0, QString()},
        {QStringLiteral("adif3"), QStringLiteral("<b>"), 1, QStringLiteral("<b>")},
        {QStringLiteral("dx4win"), QStringLiteral("OK"), 0, QStringLiteral("OK")},
    };
    for (const auto &c : stored) {
      {
        // In a block of its own so that the values are stored before the window below reads them.
        QSettings settings(QStringLiteral("VELMORA"), QStringLiteral("VELMORA"));
        settings.setValue(QStringLiteral("Format"), c.format);
        settings.setValue(QStringLiteral("ContestId"), c.contestId);
      }
      TForm1 window;
      QCOMPARE(Control<QComboBox>(window, "ComboBox1")->currentIndex(), c.index);
      QCOMPARE(Control<QLineEdit>(window, "Edit3")->text(), c.shown);
    }
  }

  // A contest id against the rule: Start converts nothing, says the rule and
  // leaves the focus in the field.
  void aContestIdAgainstTheRuleIsRefused() {
    TempDir dir;
    const auto source = dir.Write("log.edi", SampleLog("144 MHz", "[QSORecords;1]", {kQso}));
    TForm1 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Control<QLineEdit>(window, "Edit1")->setText(QString::fromStdString(source));
    Control<QComboBox>(window, "ComboBox1")->setCurrentIndex(1);
    // One id breaks the rule with a space, the other with letters outside ASCII.
    for (const QString &id : {QStringLiteral("MY CONTEST"), QStringLiteral("Gr\u00fc\u00dfe")}) {
      Control<QLineEdit>(window, "Edit3")->setText(id);
      auto *start = Control<QPushButton>(window, "Button1");
      start->setFocus();
      Answerer answerer(&window);
      QTest::keyClick(start, Qt::Key_Return);
      QCOMPARE(answerer.boxes.size(), std::size_t{1});
      QCOMPARE(answerer.boxes[0].caption, QStringLiteral("Error"));
      QCOMPARE(answerer.boxes[0].text, QString::fromLatin1(velmora::kContestIdRule));
      // Here the focus does not go back to Start, as it does after other boxes, but to the field
      // that needs correcting.
      QTRY_COMPARE(QApplication::focusWidget(), Control<QLineEdit>(window, "Edit3"));
      QVERIFY(!std::filesystem::exists(dir / "log_new.adi"));
    }
    // The same id with DX4WIN chosen is not looked at: that format writes none.
    Control<QComboBox>(window, "ComboBox1")->setCurrentIndex(0);
    // Edit3 still holds the refused id from the loop, yet the run now writes its output.
    QCOMPARE(Start(window).size(), std::size_t{1});
    QVERIFY(std::filesystem::exists(dir / "log_new.adi"));
  }

  // After "No valid band!": Enter on the question converts the log as ADIF 3
  // and shows it in the format's choice; Escape leaves everything; a file that
  // is no EDI log gets a sentence instead.
  void afterNoValidBandTheFollowUp() {
    TempDir dir;
    // The band line has the bare number without its unit, which DX4WIN output rejects and ADIF 3
    // reads as 2m.
    const auto log = dir.Write("band144.edi", SampleLog("144", "[QSORecords;1]", {kQso}));
    dir.Write("band144_new.adi", "an earlier output\r\n");
    TForm1 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *format = Control<QComboBox>(window, "ComboBox1");
    auto *start = Control<QPushButton>(window, "Button1");
    Control<QLineEdit>(window, "Edit1")->setText(QString::fromStdString(log));
    const QString question =
        QStringLiteral("PBand=144 is read as 2m in standard ADIF 3.\nConvert this log as ADIF 3 now?");
    {
      start->setFocus();
      Answerer answerer(&window);
      // Enter closes the first box and Escape answers the question with no.
      answerer.keys = {Qt::Key_Return, Qt::Key_Escape};
      QTest::keyClick(start, Qt::Key_Return);
      QCOMPARE(answerer.boxes.size(), std::size_t{2});
      QCOMPARE(answerer.boxes[0].text, QStringLiteral("No valid band!"));
      QCOMPARE(answerer.boxes[1].caption, QStringLiteral("VELMORA"));
      QCOMPARE(answerer.boxes[1].icon, QMessageBox::Question);
      QCOMPARE(answerer.boxes[1].text, question);
      QCOMPARE(format->currentIndex(), 0);
      // No leaves the earlier output byte for byte, and nothing beside it.
      QCOMPARE(ReadFile(dir / "band144_new.adi"), std::string("an earlier output\r\n"));
      // Counts the folder's entries: the log and the earlier output make 2, so a temporary file
      // left behind would be noticed.
      QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path()),
                             std::filesystem::directory_iterator()),
               2);
      QTRY_COMPARE(QApplication::focusWidget(), start);
    }
    {
      start->setFocus();
      Answerer answerer(&window);
      // Given explicitly because by turns the second box would get Escape, which means no.
      answerer.keys = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Return};
      QTest::keyClick(start, Qt::Key_Return);
      QCOMPARE(answerer.boxes.size(), std::size_t{3});
      QCOMPARE(answerer.boxes[1].text, question);
      QCOMPARE(answerer.boxes[2].text, "Number of records: 1\nOutput file: " +
                                           QString::fromStdString(dir / "band144_new.adi"));
      // The accepted conversion also switches the format's choice, so later runs in this window
      // use ADIF 3.
      QCOMPARE(format->currentIndex(), 1);
      QVERIFY(ReadFile(dir / "band144_new.adi").find("<BAND:2>2m") != std::string::npos);
      QTRY_COMPARE(QApplication::focusWidget(), start);
    }
    // Back to DX4WIN, the format whose run ends in "No valid band!" and leads to the follow-up.
    format->setCurrentIndex(0);
    const struct {
      const char *name;
      // The first entry contains zero bytes, so it is built with an explicit length of 16; without
      // it the string would end at the first zero.
      std::string bytes;
    } notLogs[] = {
        {"photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"empty.edi", ""},
        {"letter.txt", "Dear OM,\r\ntnx fer QSO.\r\n"},
    };
    for (const auto &c : notLogs) {
      const auto path = dir.Write(c.name, c.bytes);
      Control<QLineEdit>(window, "Edit1")->setText(QString::fromStdString(path));
      const auto boxes = Start(window);
      QCOMPARE(boxes.size(), std::size_t{2});
      QCOMPARE(boxes[0].text, QStringLiteral("No valid band!"));
      QCOMPARE(boxes[1].caption, QStringLiteral("Information"));
      QCOMPARE(boxes[1].text, "\"" + QString::fromStdString(path) +
                                  "\" is not an EDI log: it has no [REG1TEST line and no PBand line.");
    }
  }

  void infoAndExit() {
    TForm1 window;
    window.show();
    Answerer answerer(&window);
    QTest::mouseClick(Control<QPushButton>(window, "Button2"), Qt::LeftButton);
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    QCOMPARE(answerer.boxes[0].caption, QStringLiteral("Information"));
    const QStringList lines = answerer.boxes[0].text.split(QLatin1Char('\n'));
    // The text has six lines, of which the first five are compared; the last may change without
    // failing the test.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.mid(0, 5), (QStringList{"This program is designed to convert EDI file",
                                           "to ADIF file designed for DX4WIN.",
                                           " Valid frequencies are from 6m to 3cm. ", "", ""}));

    QTest::mouseClick(Control<QPushButton>(window, "Button3"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
