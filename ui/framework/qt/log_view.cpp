#include "ui/framework/qt/log_view.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace pelinor {

namespace {

QString Latin1(const char* bytes, std::size_t length) {
  return QString::fromLatin1(bytes, static_cast<qsizetype>(length));
}

// The log's text as the control's document holds it: each line end ("\r\n",
// or a lone "\r" or "\n") one block separator. mark: a byte offset of the
// log, whose place in the result is put in markAt.
QString AsHeld(const std::string& logText, std::size_t mark, qsizetype& markAt) {
  QString text;
  text.reserve(static_cast<qsizetype>(logText.size()));
  markAt = -1;
  for (std::size_t i = 0; i < logText.size(); ++i) {
    if (i == mark) markAt = text.size();
    const char c = logText[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < logText.size() && logText[i + 1] == '\n') ++i;
      text += QChar::ParagraphSeparator;
    } else {
      text += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
  }
  if (markAt < 0) markAt = text.size();
  return text;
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
    // Within one generation the log only grew since the last refresh, so
    // whatever the control holds beyond what it was left with can only have
    // come from the user (or a line end split between two refreshes).
    const bool grown =
        shownValid_ && generation == shownGeneration_ && logText.size() >= shownLength_;
    ReplaceAll(logText, grown ? shownLength_ : logText.size());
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

// Putting a whole log of thousands of lines in again costs tens of
// milliseconds, nearly all of it in building the document's blocks; what
// differs (a few typed characters, the lines after a search's first) is
// usually a small part of it. The control's text is compared with the log's
// first `kept` bytes (what it was left holding, before the user changed it):
// only the part between their longest common start and end is replaced, and
// the rest of the log appended, which leaves the same text as a whole replace.
void LogView::ReplaceAll(const std::string& logText, std::size_t kept) {
  QTextDocument* document = edit_->document();
  if (document->isEmpty()) {
    edit_->setPlainText(Latin1(logText.data(), logText.size()));
    return;
  }
  const QString held = document->toRawText();
  qsizetype keptEnd = 0;  // where the kept bytes end in `wanted`
  const QString wanted = AsHeld(logText, kept, keptEnd);
  qsizetype start = 0;
  const qsizetype most = std::min(held.size(), keptEnd);
  while (start < most && held[start] == wanted[start]) ++start;
  qsizetype end = 0;
  while (end < most - start && held[held.size() - 1 - end] == wanted[keptEnd - 1 - end]) ++end;
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor middle(document);
  middle.setPosition(static_cast<int>(start));
  middle.setPosition(static_cast<int>(held.size() - end), QTextCursor::KeepAnchor);
  middle.insertText(wanted.mid(start, keptEnd - start - end), QTextCharFormat());
  if (keptEnd < wanted.size()) {
    QTextCursor tail(document);
    tail.movePosition(QTextCursor::End);
    tail.insertText(wanted.mid(keptEnd), QTextCharFormat());
  }
  document->setUndoRedoEnabled(undo);
}

void LogView::AppendTail(const std::string& logText) {
  if (logText.size() == shownLength_) return;
  QTextDocument* document = edit_->document();
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  // The log ends with a line end, so the last block is empty and takes the first new line.
  const int firstNew = document->blockCount() - 1;
  const bool scrolledDown = edit_->verticalScrollBar()->maximum() > 0;
  const bool scrolledAcross = edit_->horizontalScrollBar()->maximum() > 0;
  {
    // The plain-text layout asks for the whole view to be repainted whenever
    // more than one line comes at once, though the new lines are below what
    // the view shows from the first line. It still lays the new lines out;
    // only what it would tell the edit is held back, and told below, line by
    // line, so the edit repaints just the new lines it shows (none, once the
    // log fills the view) and sets its scroll bar.
    const QSignalBlocker quiet(layout);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(Latin1(logText.data() + shownLength_, logText.size() - shownLength_));
  }
  Q_EMIT layout->documentSizeChanged(layout->documentSize());
  // A scroll bar that comes or goes resizes the view once the events queued
  // meanwhile are handled, and a view made narrower is not drawn again by
  // itself: it is drawn whole after that.
  if (scrolledDown != (edit_->verticalScrollBar()->maximum() > 0) ||
      scrolledAcross != (edit_->horizontalScrollBar()->maximum() > 0)) {
    QWidget* viewport = edit_->viewport();
    QMetaObject::invokeMethod(
        viewport, [viewport] { viewport->update(); }, Qt::QueuedConnection);
  }
  for (QTextBlock block = document->findBlockByNumber(firstNew); block.isValid();
       block = block.next()) {
    Q_EMIT layout->updateBlock(block);
  }
  // As after a whole replace, the refresh itself leaves nothing to undo (and
  // the undo stack does not grow with the log).
  document->clearUndoRedoStacks();
}

void LogView::ShowFromStart() {
  // Putting back a caret that is already at the start would still repaint it.
  const QTextCursor caret = edit_->textCursor();
  if (caret.position() != 0 || caret.hasSelection()) {
    QTextCursor start(edit_->document());
    start.movePosition(QTextCursor::Start);
    edit_->setTextCursor(start);
  }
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
