#include "ui/app/log_view.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextCursor>

namespace pelinor {

void LogView::Attach(QPlainTextEdit* edit) { edit_ = edit; }

void LogView::Show(const std::string& logText) {
  if (edit_ == nullptr) return;
  edit_->setPlainText(QString::fromLatin1(logText.data(), static_cast<qsizetype>(logText.size())));
  ShowFromStart();
}

void LogView::ShowFromStart() {
  QTextCursor start(edit_->document());
  start.movePosition(QTextCursor::Start);
  edit_->setTextCursor(start);
  edit_->verticalScrollBar()->setValue(0);
  edit_->horizontalScrollBar()->setValue(0);
}

std::string LogView::Text() const {
  // The control keeps lines as blocks; the log ends each one with "\r\n".
  if (edit_ == nullptr) return {};
  const QString text = edit_->toPlainText();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()) + static_cast<std::size_t>(edit_->blockCount()));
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
