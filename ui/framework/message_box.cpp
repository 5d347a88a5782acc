#include "ui/framework/message_box.h"

#include <QMessageBox>
#include <deque>

#include "ui/framework/dialog.h"
#include "ui/framework/framework_ids.h"
#include "ui/framework/modal_owner.h"
#include "ui/framework/win_app.h"
#include "ui/framework/window_placement.h"

namespace pelinor {

namespace {

struct SeamState {
  std::vector<ShownMessageBox> shown;
  std::deque<int> answers;
};

SeamState& Seam() {
  static SeamState state;
  return state;
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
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

QWidget* BoxOwner() {
  CDialog* dialog = InnermostRunningDialog();
  if (dialog == nullptr) dialog = MainDialog();
  return dialog != nullptr ? dialog->Window() : nullptr;
}

}  // namespace

MessageIcon IconForType(unsigned type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return MessageIcon::Stop;
    case MB_ICONQUESTION:
      return MessageIcon::Question;
    case MB_ICONASTERISK:
      return MessageIcon::Information;
    default:
      // MB_ICONEXCLAMATION, and an OK box that names no icon.
      return MessageIcon::Exclamation;
  }
}

int AfxMessageBox(const QString& text, unsigned type, unsigned /*helpContext*/) {
  QWidget* owner = BoxOwner();
  const MessageIcon icon = IconForType(type);
  const QString caption = AppTitle();
  SeamState& seam = Seam();
  seam.shown.push_back(ShownMessageBox{text, caption, icon, owner});
  if (!seam.answers.empty()) {
    const int answer = seam.answers.front();
    seam.answers.pop_front();
    return answer;
  }

  // Line ends are "\r\n" in our texts; the label wants plain "\n".
  QString shownText = text;
  shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QtIcon(icon), caption, shownText, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  SetWindowOwner(box, owner);
  box.adjustSize();
  CentreWindow(box, owner);
  QPointer<QWidget> guardedOwner = owner;
  ModalOwnerScope ownerWaits(owner);
  box.exec();
  ownerWaits.Release();
  if (guardedOwner) guardedOwner->window()->activateWindow();
  return IDOK;
}

void MessageBoxSeam::SetNextAnswer(int answer) {
  Seam().answers.push_back(answer);
}

const std::vector<ShownMessageBox>& MessageBoxSeam::Shown() {
  return Seam().shown;
}

void MessageBoxSeam::Reset() {
  Seam().shown.clear();
  Seam().answers.clear();
}

}  // namespace pelinor
