#include "tools/pelinor-cli/output/terminal_text.h"

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace pelinor::cli {

namespace {

void AppendEscaped(std::string& text, unsigned char byte) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  text += escaped;
}

}  // namespace

TerminalEncoding EnvironmentTerminalEncoding() {
  switch (TerminalCharsetOf(kStandardOutput)) {
    case TerminalCharset::Utf8:
      return TerminalEncoding::Utf8;
    case TerminalCharset::Latin1:
      return TerminalEncoding::Latin1;
    case TerminalCharset::Other:
      break;
  }
  return TerminalEncoding::Other;
}

std::string TerminalSafe(std::string_view boardBytes, TerminalEncoding encoding) {
  std::string text;
  text.reserve(boardBytes.size());
  for (const char c : boardBytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsControlByte(byte)) {
      AppendEscaped(text, byte);
    } else if (byte < 0x80 || encoding == TerminalEncoding::Latin1) {
      text += c;
    } else if (encoding == TerminalEncoding::Utf8) {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    } else {
      AppendEscaped(text, byte);
    }
  }
  return text;
}

std::string TerminalSafeJson(std::string_view json) {
  std::string text;
  text.reserve(json.size());
  const auto escape = [&text](unsigned code) {
    char escaped[7];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    text += escaped;
  };
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto byte = static_cast<unsigned char>(json[i]);
    // U+0080..U+009F are C2 80..C2 9F in UTF-8.
    const auto next = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0u;
    if (byte == 0x7F) {
      escape(byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(next);
      ++i;
    } else {
      text += json[i];
    }
  }
  return text;
}

}  // namespace pelinor::cli
