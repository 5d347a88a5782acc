#include "ui/dialogs/log_view.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QSignalBlocker>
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
  const QString text = edit_->toPlainText();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()) +
                static_cast<std::size_t>(edit_->blockCount()));
  for (const QChar ch : text) {
    if (ch == QLatin1Char('\n')) {
      bytes += "\r\n";
    } else {
      const char16_t code = ch.unicode();
      // Typed characters beyond Latin-1 have no byte in the log's character set.
      bytes += code <= 0xFF ? static_cast<char>(code) : '?';
    }
  }
  return bytes;
}

}  // namespace pelinor
