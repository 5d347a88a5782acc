/*
 * Shows a message in an application-modal QMessageBox with a single OK button and returns once it
 * is closed. A ModalOwnerScope keeps input from the owner meanwhile.
 */
#include <QMessageBox>

#include "ui/framework/dialog.h"
#include "ui/framework/framework_ids.h"
#include "ui/framework/message_box.h"
#include "ui/framework/qt/modal_owner.h"
#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/qt/window_placement.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

QMessageBox::Icon QtBoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

int ShowNativeMessageBox(const ShownMessageBox& shown) {
  QWidget* owner = QtWidget(shown.owner);
  const QString text = QtText(shown.text);
  const QString caption = QtText(shown.caption);
  const MessageIcon icon = shown.icon;

  // Line ends are "\r\n" in our texts; the label wants plain "\n".
  QString shownText = text;
  shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QtBoxIcon(icon), caption, shownText, QMessageBox::Ok);
  // Otherwise Qt might take text that looks like markup for rich text.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  SetWindowOwner(box, owner);
  box.adjustSize();
  CentreWindow(box, owner);
  // exec() runs a nested event loop in which the owner can be destroyed; the pointer then turns
  // null and the activation is skipped.
  QPointer<QWidget> guardedOwner = owner;
  ModalOwnerScope ownerWaits(owner);
  box.exec();
  // Released before the activation, so that the owner takes input and has its focus set by then.
  ownerWaits.Release();
  if (guardedOwner) guardedOwner->window()->activateWindow();
  return kIdOk;
}

}  // namespace pelinor
