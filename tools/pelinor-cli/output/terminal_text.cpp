#include "tools/pelinor-cli/output/terminal_text.h"

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "tools/pelinor-cli/arguments/utf8_text.h"

namespace pelinor::cli {

namespace {

void AppendEscaped(std::string& text, std::string_view bytes) {
  for (const char c : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    text += escaped;
  }
}

// A character, as the code point it stands for, written as a terminal of
// `encoding` shows it, or else as its own bytes escaped (kNoCharacter: a
// byte that is no character).
void AppendShown(std::string& text, char32_t code, std::string_view bytes,
                 TerminalEncoding encoding) {
  const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
  if (code == kNoCharacter || control) {
    AppendEscaped(text, bytes);
  } else if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (encoding == TerminalEncoding::Utf8) {
    AppendUtf8(text, code);
  } else if (encoding == TerminalEncoding::Latin1 && code <= 0xFF) {
    text += static_cast<char>(code);
  } else {
    AppendEscaped(text, bytes);
  }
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
  for (std::size_t at = 0; at < boardBytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(boardBytes[at]);
    AppendShown(text, byte, boardBytes.substr(at, 1), encoding);
  }
  return text;
}

std::string TerminalSafeUtf8(std::string_view text, TerminalEncoding encoding) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character character = NextUtf8Character(text, at);
    AppendShown(shown, character.code, text.substr(at, character.length), encoding);
    at += character.length;
  }
  return shown;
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
