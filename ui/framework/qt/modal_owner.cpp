#include "ui/framework/qt/modal_owner.h"

#include <QApplication>
#include <QEvent>

namespace pelinor {

namespace {

constexpr char kDisabledProperty[] = "pelinorOwnerDisabled";

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
      return true;
    default:
      return false;
  }
}

// The widget an event is meant for: shortcuts are delivered to their
// QShortcut object, which lives under its widget.
QWidget* TargetWidget(QObject* receiver) {
  for (QObject* object = receiver; object != nullptr; object = object->parent()) {
    if (auto* widget = qobject_cast<QWidget*>(object)) return widget;
  }
  return nullptr;
}

// Qt's own modality already keeps the window system's input from a blocked
// window; this also stops what is sent to its widgets directly, such as
// synthesised clicks and the shortcut map's events.
class InputBlocker final : public QObject {
 public:
  static void Install() {
    static InputBlocker* blocker = nullptr;
    if (blocker == nullptr) {
      blocker = new InputBlocker(qApp);
      qApp->installEventFilter(blocker);
    }
  }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!IsInputEvent(event->type())) return false;
    QWidget* target = TargetWidget(receiver);
    if (target == nullptr) return false;
    return !IsWindowEnabled(*target->window());
  }

 private:
  using QObject::QObject;
};

}  // namespace

ModalOwnerScope::ModalOwnerScope(QWidget* owner) {
  if (owner == nullptr) return;
  QWidget* window = owner->window();
  ownerWindow_ = window;
  QWidget* focus = QApplication::focusWidget();
  focus_ = focus != nullptr && focus->window() == window ? focus : window->focusWidget();
  // A window already waiting for another run stays as it is; that run gives
  // it back.
  if (!IsWindowEnabled(*window)) return;
  InputBlocker::Install();
  window->setProperty(kDisabledProperty, true);
  disabled_ = true;
}

ModalOwnerScope::~ModalOwnerScope() {
  Release();
}

void ModalOwnerScope::Release() {
  if (disabled_ && ownerWindow_) ownerWindow_->setProperty(kDisabledProperty, QVariant());
  disabled_ = false;
  QPointer<QWidget> focus = focus_;
  focus_.clear();
  // Set while the owner is still inactive, the focus is where Qt puts it when
  // the window manager activates the owner again.
  if (focus && ownerWindow_ && focus->window() == ownerWindow_ && focus->isVisible() &&
      focus->isEnabled()) {
    focus->setFocus(Qt::ActiveWindowFocusReason);
  }
}

bool IsWindowEnabled(const QWidget& window) {
  return !window.window()->property(kDisabledProperty).toBool();
}

}  // namespace pelinor
