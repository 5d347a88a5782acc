#include "ui/framework/qt/log_view.h"

#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace pelinor {

namespace {

QString Latin1(const char* bytes, std::size_t length) {
  return QString::fromLatin1(bytes, static_cast<qsizetype>(length));
}

}  // namespace

void LogView::Attach(QPlainTextEdit* edit) {
  edit_ = edit;
  shownValid_ = false;
}

void LogView::Show(const std::string& logText, std::uint64_t generation) {
  if (edit_ == nullptr) return;
  lastAppended_ = StillHoldsShownPrefixOf(logText, generation);
  if (lastAppended_) {
    AppendTail(logText);
  } else {
    ReplaceAll(logText);
  }
  ShowFromStart();
  RememberShown(logText, generation);
}

// True when the control holds exactly the text of the last Show and the log
// is still of that generation, so it begins with that text.
bool LogView::StillHoldsShownPrefixOf(const std::string& logText, std::uint64_t generation) const {
  if (!shownValid_ || generation != shownGeneration_ || logText.size() < shownLength_) return false;
  const QTextDocument* document = edit_->document();
  // Every edit of the document, typing included, moves its revision on.
  if (document->revision() != shownRevision_ || document->characterCount() != shownCharacters_) {
    return false;
  }
  // A "\r\n" split between the two parts is one line end to the control.
  return !(shownLength_ > 0 && shownLength_ < logText.size() && logText[shownLength_ - 1] == '\r' &&
           logText[shownLength_] == '\n');
}

void LogView::ReplaceAll(const std::string& logText) {
  edit_->setPlainText(Latin1(logText.data(), logText.size()));
}

void LogView::AppendTail(const std::string& logText) {
  if (logText.size() == shownLength_) return;
  QTextDocument* document = edit_->document();
  QTextCursor end(document);
  end.movePosition(QTextCursor::End);
  end.insertText(Latin1(logText.data() + shownLength_, logText.size() - shownLength_));
  // As after a whole replace, the refresh itself leaves nothing to undo (and
  // the undo stack does not grow with the log).
  document->clearUndoRedoStacks();
}

void LogView::ShowFromStart() {
  QTextCursor start(edit_->document());
  start.movePosition(QTextCursor::Start);
  edit_->setTextCursor(start);
  edit_->verticalScrollBar()->setValue(0);
  edit_->horizontalScrollBar()->setValue(0);
}

void LogView::RememberShown(const std::string& logText, std::uint64_t generation) {
  const QTextDocument* document = edit_->document();
  shownValid_ = true;
  shownGeneration_ = generation;
  shownLength_ = logText.size();
  shownRevision_ = document->revision();
  shownCharacters_ = document->characterCount();
}

std::string LogView::Text() const {
  if (edit_ == nullptr) return {};
  // The control keeps lines as blocks; the log ends each one with "\r\n".
  // Read block by block: toPlainText() would turn a board's no-break spaces
  // (0xA0) into plain ones.
  const QTextDocument* document = edit_->document();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(document->characterCount()) +
                static_cast<std::size_t>(document->blockCount()));
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block != document->begin()) bytes += "\r\n";
    for (const QChar ch : block.text()) {
      const char16_t code = ch.unicode();
      // Typed characters beyond Latin-1 have no byte in the log's character set.
      bytes += code <= 0xFF ? static_cast<char>(code) : '?';
    }
  }
  return bytes;
}

}  // namespace pelinor
