#pragma once

#include <string>
#include <string_view>

namespace pelinor::cli {

// How a terminal wants the Latin-1 characters of a board's text.
enum class TerminalEncoding {
  Utf8,    // a UTF-8 locale: each character as its UTF-8 sequence
  Latin1,  // an ISO-8859-1 locale: the byte as it came
  Other,   // anything else (e.g. the C locale): bytes above 0x7f escaped
};

// The encoding of the locale the environment names (LC_ALL, LC_CTYPE, LANG),
// read without changing the program's own locale.
TerminalEncoding EnvironmentTerminalEncoding();

// A board's text made safe for a terminal: every control byte (0x00-0x1f,
// 0x7f, 0x80-0x9f; CR and LF too) written visibly as \xNN, the other bytes
// as the characters they stand for in Latin-1.
std::string TerminalSafe(std::string_view boardBytes, TerminalEncoding encoding);

// The same escaping for text that is UTF-8, or meant to be: a message that
// quotes a plan file's cells, keys and values. A control character (C0, DEL,
// C1), a byte that is no part of valid UTF-8 (a NUL of UTF-16 too) and a
// character the terminal's encoding lacks are written as their bytes, \xNN
// each; the rest as the characters they are.
std::string TerminalSafeUtf8(std::string_view text, TerminalEncoding encoding);

// JSON text (as nlohmann/json writes it, UTF-8) for a terminal: DEL and the
// C1 characters U+0080..U+009F, which a terminal may act on and a JSON
// writer need not escape, written as \u007f .. \u009f. Parsed, it is the
// same JSON.
std::string TerminalSafeJson(std::string_view json);

// True for the bytes a terminal may act on instead of showing.
constexpr bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || (byte >= 0x7f && byte <= 0x9f);
}

}  // namespace pelinor::cli
