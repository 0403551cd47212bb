#include "ui/qt/application.h"

#include "ui/qt/main_window.h"

namespace velmora {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  // Not the display name: Qt would append that to every window title.
  setApplicationName(QString::fromLatin1(form::kApplicationTitle));
  setApplicationVersion(QStringLiteral(VELMORA_VERSION));
}

bool Application::notify(QObject *receiver, QEvent *event) {
  bool handled = false;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

} // namespace velmora
