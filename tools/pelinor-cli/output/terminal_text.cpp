#include "tools/pelinor-cli/output/terminal_text.h"

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace pelinor::cli {

namespace {

void AppendEscaped(std::string& text, std::string_view bytes) {
  for (const char c : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    text += escaped;
  }
}

// A code point from U+0080 up as its UTF-8 sequence.
void AppendUtf8(std::string& text, char32_t code) {
  const int continuations = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  constexpr unsigned char kLeads[] = {0xC0, 0xE0, 0xF0};
  text += static_cast<char>(kLeads[continuations - 1] | (code >> (6 * continuations)));
  for (int i = continuations - 1; i >= 0; --i) {
    text += static_cast<char>(0x80 | ((code >> (6 * i)) & 0x3F));
  }
}

// A character, as the code point it stands for, written as a terminal of
// `encoding` shows it, or else as its own bytes escaped. kNoCharacter stands
// for a byte that is no character.
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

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

struct Utf8Character {
  char32_t code = kNoCharacter;
  std::size_t length = 1;
};

// The character that starts at `at`: a well-formed sequence (no overlong
// form, no surrogate, nothing past U+10FFFF), or one byte that is none.
Utf8Character NextUtf8Character(std::string_view text, std::size_t at) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byteAt(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byteAt(at + i);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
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
