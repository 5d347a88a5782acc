#include "ui/framework/qt/window_placement.h"

#include <QEvent>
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

// Centres the window again each time its frame changes size, for a while
// after it is shown: a window manager decorates a window only after it is
// mapped, so the first centring went by the client size alone and left the
// frame about half a title bar low.
class CentreUntilFramed final : public QObject {
 public:
  CentreUntilFramed(QWidget& window, QWidget* owner)
      : QObject(&window), window_(&window), owner_(owner), hasOwner_(owner != nullptr) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        // Long enough for any window manager to have decorated the window;
        // after that a move is the user's own.
        QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
        [[fallthrough]];
      case QEvent::Move:
      case QEvent::Resize:
        // Not from inside the window's own event: moving it there would nest.
        QTimer::singleShot(0, this, [this] { Recentre(); });
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr int kWatchMs = 2000;

  void Recentre() {
    if (!window_ || !window_->isVisible() || (hasOwner_ && !owner_)) return;
    const QSize frame = window_->frameGeometry().size();
    if (frame == placedFrame_) return;
    placedFrame_ = frame;
    PlaceCentred(*window_, owner_);
  }

  QPointer<QWidget> window_;
  QPointer<QWidget> owner_;
  bool hasOwner_;
  QSize placedFrame_;
};

}  // namespace

void CentreWindow(QWidget& window, QWidget* owner) {
  PlaceCentred(window, owner);
  if (window.isVisible()) return;
  // A window about to be shown may still change its size when it is shown
  // (a message box lays itself out then), and its frame is known only once
  // it is decorated.
  new CentreUntilFramed(window, owner);
}

}  // namespace pelinor
