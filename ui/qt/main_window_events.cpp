// The converter's window, its events: a dropped file (an EDI log for the
// run, an ADIF log for the way back's window), the way back's window opened,
// the window's place on the screen, and no closing during a run.
#include "ui/form/form.h"
#include "ui/qt/main_window.h"
#include "ui/qt/check_window.h"
#include "ui/qt/way_back_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace velmora {

namespace {

// The first dropped file, or nothing when the drop holds no local file.
QString DroppedFile(const QMimeData *data) {
  const QList<QUrl> urls = data->urls();
  return !urls.isEmpty() && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile()
                                                            : QString();
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
  if (!Running() && !DroppedFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event) {
  const QString file = DroppedFile(event->mimeData());
  if (Running() || file.isEmpty())
    return;
  event->acceptProposedAction();
  // An ADIF log goes the other way: to the way back's window.
  if (form::IsAdifLog(file.toStdString()))
    OpenWayBack(file);
  else
    Edit1->setText(QDir::toNativeSeparators(file));
}

void TForm1::OpenWayBack(const QString &log) {
  if (wayBack_ == nullptr) {
    wayBack_ = new WayBackWindow();
    wayBack_->setAttribute(Qt::WA_DeleteOnClose);
    wayBack_->setFont(font());
    wayBack_->setWindowIcon(windowIcon());
    wayBack_->PlaceAt(frameGeometry().topLeft());
  }
  if (!log.isEmpty())
    wayBack_->OpenLog(log);
  wayBack_->show();
  wayBack_->raise();
  wayBack_->activateWindow();
}

void TForm1::OpenCheck(const QString &log) {
  CheckWindow &check = CheckWindow::Raise(check_, *this);
  if (!log.isEmpty())
    check.OpenLog(log);
}

void TForm1::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!placed_) {
    placed_ = true;
    KeepOnScreen();
    // The window manager frames the window after it is shown: once more
    // with the real frame.
    QTimer::singleShot(0, this, [this] { KeepOnScreen(); });
  }
}

void TForm1::KeepOnScreen() {
  const QScreen *shown = screen();
  if (shown == nullptr)
    return;
  const QRect area = shown->availableGeometry();
  QRect frame = frameGeometry();
  if (frame == geometry()) {
    // Not framed yet: the frame will stand where the window was moved to,
    // the window inside it below a title bar.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 4;
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    frame = QRect(pos(), size() + QSize(2 * border, title + 2 * border));
  }
  QPoint shift;
  if (frame.right() > area.right())
    shift.rx() = area.right() - frame.right();
  if (frame.left() + shift.x() < area.left())
    shift.rx() = area.left() - frame.left();
  if (frame.bottom() > area.bottom())
    shift.ry() = area.bottom() - frame.bottom();
  if (frame.top() + shift.y() < area.top())
    shift.ry() = area.top() - frame.top();
  if (!shift.isNull())
    move(pos() + shift);
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (Running())
    event->ignore();
  else
    QWidget::closeEvent(event);
}

} // namespace velmora
