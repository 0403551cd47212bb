#ifndef VELMORA_TESTS_UI_QT_WAY_BACK_QT_SUPPORT_H
#define VELMORA_TESTS_UI_QT_WAY_BACK_QT_SUPPORT_H

// What the way back's Qt tests share: velmora-cli's logs to compare with,
// the logs a window wrote, a file dialog answered, a control found.
#include "ui/qt/main_window.h"
#include "ui/form/way_back_elements.h"
#include "ui/qt/way_back_window.h"

#include "tests/support/test_support.h"
#include "tests/support/way_back_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>
#include <QSpinBox>
#include <QScrollBar>
#include <QScrollArea>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <map>

namespace velmora::qt_test {

namespace fs = std::filesystem;
using test::ReadFile;

// velmora-cli --to-edi over a copy of the log in a folder of its own: its EDI logs by name.
inline std::map<std::string, std::string> CliLogs(const fs::path &log, const QStringList &options) {
  static int runs = 0; // one folder a run, within the test's own
  const fs::path folder = log.parent_path() / ("cli-" + std::to_string(++runs));
  fs::create_directories(folder);
  fs::copy_file(log, folder / log.filename());
  QProcess cli;
  cli.start(QStringLiteral(VELMORA_CLI_PATH),
            QStringList{QStringLiteral("--to-edi")} << options << QString::fromStdString((folder / log.filename()).string()));
  if (!cli.waitForFinished(20000) || cli.exitCode() != 0)
    qWarning("velmora-cli: %s", cli.readAllStandardError().constData());
  std::map<std::string, std::string> logs;
  for (const auto &entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".edi")
      logs[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return logs;
}

// The EDI logs the window wrote beside the log.
inline std::map<std::string, std::string> Written(const fs::path &folder) {
  std::map<std::string, std::string> logs;
  for (const auto &entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".edi" && entry.path().filename() != "template.edi")
      logs[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return logs;
}

// Answers the file dialog that opens, with path typed into its name field.
inline void AnswerFileDialog(const std::string &path, const std::function<void()> &action) {
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
      dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(path));
      static_cast<QDialog *>(dialog)->accept();
    } else if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      box->button(QMessageBox::Yes)->click();
    }
  });
  timer.start(10);
  action();
}

template <typename T> T *Find(QWidget &window, const char *name) {
  auto *found = window.findChild<T *>(QString::fromLatin1(name));
  if (!found)
    qFatal("no %s", name);
  return found;
}
inline QLineEdit *Field(QWidget &window, const std::string &key) {
  return window.findChild<QLineEdit *>(QString::fromStdString("field-" + key));
}
inline QString Status(QWidget &window) { return Find<QLabel>(window, "status")->text(); }

} // namespace velmora::qt_test

#endif

