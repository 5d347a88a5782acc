// The toolkit-free half of message boxes: icon, caption, owner and the seam;
// the box itself is the backend's ShowNativeMessageBox.

#include "ui/framework/message_box.h"

#include <deque>

#include "ui/framework/dialog.h"
#include "ui/framework/framework_ids.h"
#include "ui/framework/win_app.h"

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

WindowHandle BoxOwner() {
  CDialog* dialog = InnermostRunningDialog();
  if (dialog == nullptr) dialog = MainDialog();
  return dialog != nullptr ? dialog->Window() : nullptr;
}

}  // namespace

MessageIcon IconForType(unsigned type) {
  switch (type & kMbIconMask) {
    case kMbIconHand:
      return MessageIcon::Stop;
    case kMbIconQuestion:
      return MessageIcon::Question;
    case kMbIconAsterisk:
      return MessageIcon::Information;
    default:
      // kMbIconExclamation, and an OK box that names no icon.
      return MessageIcon::Exclamation;
  }
}

int AfxMessageBox(const std::string& text, unsigned type, unsigned /*helpContext*/) {
  ShownMessageBox box{text, AppTitle(), IconForType(type), BoxOwner()};
  int answer = kIdOk;
  if (MessageBoxSeam::Record(box, answer)) return answer;
  return ShowNativeMessageBox(box);
}

bool MessageBoxSeam::Record(ShownMessageBox box, int& answer) {
  SeamState& seam = Seam();
  seam.shown.push_back(std::move(box));
  if (seam.answers.empty()) return false;
  answer = seam.answers.front();
  seam.answers.pop_front();
  return true;
}

void MessageBoxSeam::ForgetOwner(WindowHandle window) {
  if (window == nullptr) return;
  for (ShownMessageBox& box : Seam().shown) {
    if (box.owner == window) box.owner = nullptr;
  }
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
