#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pelinor {

// Puts the exchange's log text into the log control and reads it back.
// The log holds single-byte (Latin-1) text with "\r\n" line ends; the control
// shows it as plain text, from its first line, with the caret at the start.
//
// Within one of the exchange's log generations the log only grows at its
// end, so a refresh puts in only the new tail when the generation is the one
// last shown and the control still holds exactly what that refresh left
// there; anything else (text typed into the control, a new generation) gets
// the whole text put in again. Either way the control ends up holding the
// whole log, so a refresh costs the same at any length without showing
// anything different.
class LogView {
 public:
  // The control of the window that exists now; a new window brings a new one.
  void Attach(QPlainTextEdit* edit);
  QPlainTextEdit* Edit() const { return edit_; }

  // Shows the whole log text in place of whatever the control held, text
  // typed into it included. generation: the exchange's LogGeneration() for
  // that text. Nothing happens without a control.
  void Show(const std::string& logText, std::uint64_t generation);
  // The control's whole text, with the line ends as the log holds them;
  // empty without a control.
  std::string Text() const;

  // How the last Show went, for tests and measurements.
  bool LastShowAppended() const { return lastAppended_; }

 private:
  bool StillHoldsShownPrefixOf(const std::string& logText, std::uint64_t generation) const;
  void ReplaceAll(const std::string& logText, std::size_t kept);
  void AppendTail(const std::string& logText);
  void ShowFromStart();
  void RememberShown(const std::string& logText, std::uint64_t generation);

  QPointer<QPlainTextEdit> edit_;
  bool shownValid_ = false;
  std::uint64_t shownGeneration_ = 0;
  std::size_t shownLength_ = 0;
  int shownRevision_ = 0;
  int shownCharacters_ = 0;
  bool lastAppended_ = false;
};

}  // namespace pelinor
