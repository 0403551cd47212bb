#include "ui/qt/application.h"
#include "ui/qt/check_window.h"
#include "ui/qt/main_window.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kNoDesktop[] =
    "velmora: this program needs a graphical desktop and found none; "
    "velmora-cli converts logs without one (velmora-cli --help)\n";

bool DisplayNamed() {
#if defined(__unix__) && !defined(__APPLE__)
  const auto set = [](const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
  return true;
#endif
}

// What Qt says while it connects to the display: kept back, so that a display
// that cannot be reached ends in our one line, not in Qt's advice to reinstall.
QStringList startMessages;

void HoldStartMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtFatalMsg) {
    std::fputs(kNoDesktop, stderr);
    std::_Exit(EXIT_FAILURE);
  }
  startMessages << message;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("velmora " VELMORA_VERSION);
    return EXIT_SUCCESS;
  }
  if (!DisplayNamed()) {
    std::fputs(kNoDesktop, stderr);
    return EXIT_FAILURE;
  }
  const QtMessageHandler previous = qInstallMessageHandler(HoldStartMessage);
  velmora::Application application(argc, argv);
  qInstallMessageHandler(previous);
  for (const QString &message : startMessages)
    std::fprintf(stderr, "%s\n", qPrintable(message));

  const QStringList arguments = velmora::Application::arguments();
  // velmora --check FILE.edi: the check's window on that log, alone.
  if (arguments.size() == 3 && arguments[1] == QStringLiteral("--check")) {
    velmora::CheckWindow check;
    check.show();
    check.OpenLog(arguments[2]);
    return application.exec();
  }
  velmora::TForm1 Form1;
  Form1.show();
  // velmora FILE.adi: the way back with that log.
  if (arguments.size() == 2 && velmora::form::IsAdifLog(arguments[1].toStdString()))
    Form1.OpenWayBack(arguments[1]);
  return application.exec();
}
