#ifndef VELMORA_UI_QT_APPLICATION_H
#define VELMORA_UI_QT_APPLICATION_H

#include <QApplication>

namespace velmora {

/// The application object, titled "VELMORA". Commands catch their own failures;
/// notify() is the last net for one that slips past them.
class Application : public QApplication {
public:
  Application(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

/// Moves a window to corner, as far as its screen lets it stay whole.
void PlaceOnScreen(QWidget &window, const QPoint &corner);

} // namespace velmora

#endif
