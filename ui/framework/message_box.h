#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace pelinor {

// Message box types, as the callers name them. Only the OK button set exists:
// the program never asks a question with more than one answer.
inline constexpr unsigned MB_OK = 0x00000000u;
inline constexpr unsigned MB_ICONHAND = 0x00000010u;
inline constexpr unsigned MB_ICONQUESTION = 0x00000020u;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x00000030u;
inline constexpr unsigned MB_ICONASTERISK = 0x00000040u;
inline constexpr unsigned MB_ICONMASK = 0x000000F0u;

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

// The icon a box of this type shows: an OK box that names no icon gets the
// exclamation icon.
MessageIcon IconForType(unsigned type);

// A modal box with one OK button and the application title as caption, owned
// by the innermost running dialog (else the main window), which is disabled
// while the box is open. Gives IDOK.
int AfxMessageBox(const QString& text, unsigned type = MB_OK, unsigned helpContext = 0);

struct ShownMessageBox {
  QString text;
  QString caption;
  MessageIcon icon = MessageIcon::None;
  QPointer<QWidget> owner;  // the owner's window, null for a box without owner
};

// Lets tests see every box and answer boxes without a person. Every box is
// recorded, whether shown or answered; while answers are queued, the next box
// takes the first of them at once and is never shown.
class MessageBoxSeam {
 public:
  static void SetNextAnswer(int answer);
  static const std::vector<ShownMessageBox>& Shown();
  static void Reset();  // forgets recorded boxes and queued answers
};

}  // namespace pelinor
