/*
 * Turns exchange events into the log text. OnEvent passes an event to WriteLogLines, which hands
 * its pieces to an Appender that adds them to text_; the hooks are asked to refresh only when
 * lines were written. The log_lines helpers format numbers and MACs in stack buffers for that
 * template.
 */
#include "exchange/log_writer.h"

#include <algorithm>
#include <charconv>

namespace pelinor {

namespace log_lines {

ShortText Mac(const MacAddress& mac) {
  ShortText text;
  const std::string_view hex = "0123456789abcdef";
  for (std::size_t i = 0; i < kMacSize; ++i) {
    if (i != 0) text.chars[text.size++] = ':';
    text.chars[text.size++] = hex[mac[i] >> 4];
    text.chars[text.size++] = hex[mac[i] & 0x0F];
  }
  return text;
}

ShortText MaskOctets(std::uint32_t mask) {
  ShortText text;
  char* next = text.chars;
  for (const std::uint8_t octet : DottedOctets(mask)) {
    if (next != text.chars) *next++ = ':';
    // Pads to two places, not three: octets 255, 255, 0, 0 give "255:255: 0: 0".
    if (octet < 10) *next++ = ' ';
    next = std::to_chars(next, text.chars + sizeof text.chars, octet).ptr;
  }
  text.size = static_cast<std::size_t>(next - text.chars);
  return text;
}

ShortText Decimal(int value) {
  ShortText text;
  text.size = static_cast<std::size_t>(
      std::to_chars(text.chars, text.chars + sizeof text.chars, value).ptr - text.chars);
  return text;
}

}  // namespace log_lines

struct LogWriter::Appender {
  LogWriter& writer;
  void Own(std::string_view text) { writer.text_.append(text); }
  void Board(std::string_view text) { writer.text_.append(text); }
  void EndLine() { writer.text_.append("\r\n"); }
};

void LogWriter::OnEvent(const ExchangeEvent& event) {
  if (!kept_) return;
  if (std::holds_alternative<SearchStarted>(event)) {
    // The assign forces the allocation and touches the bytes; the clear below empties the text but
    // keeps that storage for the replies.
    if (text_.capacity() < reserveBytes_) {
      text_.assign(reserveBytes_, '\0');  // the pages written once, now
    }
    text_.clear();
    ++generation_;
  }
  Appender appender{*this};
  if (WriteLogLines(event, appender) && hooks_ != nullptr) hooks_->RefreshLog();
}

}  // namespace pelinor
