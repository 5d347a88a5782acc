#pragma once

#include <QPointer>
#include <QWidget>

namespace pelinor {

// The owner of a modal run, for as long as the run lasts. Its window refuses
// every mouse, keyboard and shortcut input but stays enabled, so that its
// controls keep their look and the user sees it go on updating underneath.
// The control that had the focus in it gets the focus back when the run ends:
// Qt would otherwise hand the focus to the first tab stop on reactivation.
class ModalOwnerScope {
 public:
  explicit ModalOwnerScope(QWidget* owner);
  ~ModalOwnerScope();
  ModalOwnerScope(const ModalOwnerScope&) = delete;
  ModalOwnerScope& operator=(const ModalOwnerScope&) = delete;

  // Input back on and the remembered focus back in place; the destructor
  // does it when this was not called. Safe when the owner is already gone.
  void Release();

 private:
  QPointer<QWidget> ownerWindow_;
  QPointer<QWidget> focus_;
  bool disabled_ = false;
};

// false while the window waits for a modal run that it owns: the framework's
// "disabled" state, which QWidget::isEnabled() does not show.
bool IsWindowEnabled(const QWidget& window);

}  // namespace pelinor
