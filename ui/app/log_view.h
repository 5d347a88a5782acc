#pragma once

#include <QPlainTextEdit>
#include <QPointer>

#include <string>

namespace pelinor {

// Puts the exchange's log text into the log control and reads it back.
// The log holds single-byte (Latin-1) text with "\r\n" line ends; the control
// shows it as plain text, from its first line, with the caret at the start.
class LogView {
 public:
  // The control of the window that exists now; a new window brings a new one.
  void Attach(QPlainTextEdit* edit);
  QPlainTextEdit* Edit() const { return edit_; }

  // Shows the whole log text in place of whatever the control held, text
  // typed into it included. Nothing happens without a control.
  void Show(const std::string& logText);
  // The control's whole text, with the line ends as the log holds them;
  // empty without a control.
  std::string Text() const;

 private:
  void ShowFromStart();

  QPointer<QPlainTextEdit> edit_;
};

}  // namespace pelinor
