#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelinor::cli {

// Stands for a byte that starts no well-formed UTF-8 sequence.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

struct Utf8Character {
  char32_t code = kNoCharacter;
  std::size_t length = 1;
};

// The character that starts at `at` (< text.size()): a well-formed sequence
// (no overlong form, no surrogate, nothing past U+10FFFF), or one byte that
// is none.
Utf8Character NextUtf8Character(std::string_view text, std::size_t at);

// A code point (up to U+10FFFF) as its UTF-8 sequence.
void AppendUtf8(std::string& text, char32_t code);

}  // namespace pelinor::cli
