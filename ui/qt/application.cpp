/*
 * Wraps QApplication so that a failure leaving an event handler is shown in a box instead of
 * reaching Qt, opens the program's settings, and moves windows so that they fit their screen.
 */
#include "ui/qt/application.h"

#include "ui/qt/main_window.h"

#include <QScreen>

#include <algorithm>

namespace velmora {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  // Not the display name: Qt would append that to every window title.
  setApplicationName(QString::fromLatin1(form::kApplicationTitle));
  setApplicationVersion(QStringLiteral(VELMORA_VERSION));
}

bool Application::notify(QObject *receiver, QEvent *event) {
  // Stays false when the handler throws, so Qt then takes the event as not handled.
  bool handled = false;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

QSettings Settings() {
  return QSettings(QString::fromLatin1(form::kSettingsOrganisation),
                   QString::fromLatin1(form::kSettingsApplication));
}

void PlaceOnScreen(QWidget &window, const QPoint &corner) {
  const QScreen *on = QGuiApplication::screenAt(corner);
  const QRect room = on ? on->availableGeometry() : QRect(corner, window.size());
  const QSize frame = window.frameGeometry().size().expandedTo(window.size());
  // The outer max wins over the inner min, so a window larger than its screen keeps its top left
  // in view. On a screen from 0 to 1919, a frame 800 wide asked to x = 1500 goes to 1120.
  window.move(std::max(room.left(), std::min(corner.x(), room.right() + 1 - frame.width())),
              std::max(room.top(), std::min(corner.y(), room.bottom() + 1 - frame.height())));
}

} // namespace velmora
