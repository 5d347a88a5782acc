#include "ui/framework/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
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

void CentreWindow(QWidget& window, QWidget* owner) {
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

bool DisableOwner(QWidget* owner) {
  if (owner == nullptr) return false;
  QWidget* ownerWindow = owner->window();
  if (!ownerWindow->isEnabled()) return false;
  ownerWindow->setEnabled(false);
  return true;
}

}  // namespace pelinor
