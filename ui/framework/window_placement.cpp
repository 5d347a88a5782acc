#include "ui/framework/window_placement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace pelinor {

void SetWindowOwner(QWidget& window, QWidget* owner) {
  if (owner == nullptr) return;
  QWidget* ownerWindow = owner->window();
  window.winId();  // makes the native window so that its handle exists
  ownerWindow->winId();
  if (window.windowHandle() != nullptr && ownerWindow->windowHandle() != nullptr) {
    window.windowHandle()->setTransientParent(ownerWindow->windowHandle());
  }
}

namespace {

void PlaceCentred(QWidget& window, QWidget* owner) {
  QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
  QScreen* screen =
      ownerWindow != nullptr ? ownerWindow->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
  const QRect over = ownerWindow != nullptr ? ownerWindow->frameGeometry() : area;

  // The frame is not known before the window manager has decorated the
  // window once; the client size stands in for it until then.
  const QSize frame = window.frameGeometry().size().expandedTo(window.size());
  QPoint topLeft(over.x() + (over.width() - frame.width()) / 2,
                 over.y() + (over.height() - frame.height()) / 2);
  if (area.isValid()) {
    topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - frame.width())));
    topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - frame.height())));
  }
  window.move(topLeft);
}

}  // namespace

void CentreWindow(QWidget& window, QWidget* owner) {
  PlaceCentred(window, owner);
  if (window.isVisible()) return;
  // A window about to be shown may still change its size when it is shown
  // (a message box lays itself out then): centre it again as soon as the
  // event loop runs, which is after the show.
  QPointer<QWidget> shown = &window;
  QPointer<QWidget> over = owner;
  const bool hasOwner = owner != nullptr;
  QTimer::singleShot(0, &window, [shown, over, hasOwner] {
    if (shown && shown->isVisible() && (over || !hasOwner)) PlaceCentred(*shown, over);
  });
}

bool DisableOwner(QWidget* owner) {
  if (owner == nullptr) return false;
  QWidget* ownerWindow = owner->window();
  if (!ownerWindow->isEnabled()) return false;
  ownerWindow->setEnabled(false);
  return true;
}

}  // namespace pelinor
