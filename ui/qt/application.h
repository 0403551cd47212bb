#ifndef VELMORA_UI_QT_APPLICATION_H
#define VELMORA_UI_QT_APPLICATION_H

#include <QApplication>
#include <QSettings>

namespace velmora {

/// The application object, titled "VELMORA". Commands catch their own failures;
/// notify() is the last net for one that slips past them.
class Application : public QApplication {
public:
  Application(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

/// The program's settings: the main window's choices, what the way back and the check keep.
QSettings Settings();

/// Moves a window to corner, as far as its screen lets it stay whole.
void PlaceOnScreen(QWidget &window, const QPoint &corner);

} // namespace velmora

#endif
