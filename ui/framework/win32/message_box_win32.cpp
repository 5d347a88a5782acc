#include <windows.h>

#include "ui/framework/message_box.h"
#include "ui/framework/win32/win32_handles.h"

namespace pelinor {

namespace {

UINT BoxIconFlag(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return MB_ICONHAND;
    case MessageIcon::Question:
      return MB_ICONQUESTION;
    case MessageIcon::Exclamation:
      return MB_ICONEXCLAMATION;
    case MessageIcon::Information:
      return MB_ICONASTERISK;
    case MessageIcon::None:
      break;
  }
  return 0;
}

}  // namespace

// MessageBoxW disables its owner for as long as it is open and runs a modal
// loop of its own, which goes on dispatching the owner's timer.
int ShowNativeMessageBox(const ShownMessageBox& box) {
  const std::wstring text = Wide(box.text);
  const std::wstring caption = Wide(box.caption);
  MessageBoxW(Hwnd(box.owner), text.c_str(), caption.c_str(), MB_OK | BoxIconFlag(box.icon));
  return kIdOk;
}

}  // namespace pelinor
