#pragma once

#include <string>
#include <vector>

#include "ui/framework/handles.h"

namespace pelinor {

// Message box types, as the callers name them. Only the OK button set exists:
// the program never asks a question with more than one answer.
inline constexpr unsigned kMbOk = 0x00000000u;
inline constexpr unsigned kMbIconHand = 0x00000010u;
inline constexpr unsigned kMbIconQuestion = 0x00000020u;
inline constexpr unsigned kMbIconExclamation = 0x00000030u;
inline constexpr unsigned kMbIconAsterisk = 0x00000040u;
inline constexpr unsigned kMbIconMask = 0x000000F0u;

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

// The icon a box of this type shows: an OK box that names no icon gets the
// exclamation icon.
MessageIcon IconForType(unsigned type);

// A modal box with one OK button and the application title as caption, owned
// by the innermost running dialog (else the main window), which is disabled
// while the box is open. text is UTF-8 with "\r\n" line ends. Gives kIdOk.
int AfxMessageBox(const std::string& text, unsigned type = kMbOk, unsigned helpContext = 0);

struct ShownMessageBox {
  std::string text;  // UTF-8
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  WindowHandle owner = nullptr;  // the owner's window; null without owner or once it is gone
};

// Lets tests see every box and answer boxes without a person. Every box is
// recorded, whether shown or answered; while answers are queued, the next box
// takes the first of them at once and is never shown.
class MessageBoxSeam {
 public:
  static void SetNextAnswer(int answer);
  static const std::vector<ShownMessageBox>& Shown();
  static void Reset();  // forgets recorded boxes and queued answers

  // For the framework: records the box; gives the queued answer, if any.
  static bool Record(ShownMessageBox box, int& answer);
  // For the framework: a window that goes is no box's owner any more.
  static void ForgetOwner(WindowHandle window);
};

// The box itself, as the backend shows it: modal, owned by owner (may be
// null), which refuses input meanwhile. Gives kIdOk.
int ShowNativeMessageBox(const ShownMessageBox& box);

}  // namespace pelinor
