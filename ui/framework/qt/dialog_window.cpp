/*
 * Turns what Qt does to the window into calls on its CDialog: Escape, the close box, accept() and
 * reject() become clicks on OK or Cancel, and Enter goes to HandleEnterKey. Nothing here closes
 * the window itself; that is left to the dialog's handlers.
 */
#include "ui/framework/qt/dialog_window.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "ui/framework/dialog.h"
#include "ui/framework/running_dialogs.h"

namespace pelinor {

DialogWindow::DialogWindow(CDialog& dialog) : QDialog(nullptr), dialog_(&dialog) {}

DialogWindow::~DialogWindow() {
  dialog_ = nullptr;
}

void DialogWindow::accept() {
  if (dialog_ != nullptr) dialog_->DispatchClick(kIdOk);
}

void DialogWindow::reject() {
  if (dialog_ != nullptr) dialog_->DispatchClick(kIdCancel);
}

bool DialogWindow::event(QEvent* event) {
  if (dialog_ != nullptr && HandleWindowEvent(*dialog_, *event)) return true;
  return QDialog::event(event);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  if (dialog_ == nullptr) return QDialog::keyPressEvent(event);
  // Keypad Enter carries KeypadModifier, so that bit is dropped first. Shift+Enter still counts as
  // Enter, but Shift+Escape is not Escape.
  const Qt::KeyboardModifiers chord = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Escape && chord == Qt::NoModifier) {
    dialog_->DispatchClick(kIdCancel);
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(chord & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
    HandleEnterKey(*dialog_);
    return;
  }
  // QDialog's own key handling is bypassed, so it cannot click a default button by itself.
  event->ignore();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The close box (and Alt+F4) are Cancel; the run ends only if OnCancel ends it.
  event->ignore();
  if (dialog_ != nullptr) dialog_->DispatchClick(kIdCancel);
}

void DialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (dialog_ != nullptr) DialogAccess::ShowWindow(*dialog_, true);
}

void DialogWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (dialog_ != nullptr) DialogAccess::ShowWindow(*dialog_, false);
}

}  // namespace pelinor
