/*
 * Turns the form's texts into numbers and builds the range message. The two readers differ in
 * strictness: ReadDialogInteger refuses text left over after the number and clamps large values,
 * while ReadMacByte stops at the first character that is not a hex digit and wraps. Both report
 * unusable text as nullopt.
 */
#include "text_rules/form_text.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace pelinor {

namespace {

constexpr std::size_t kIntegerTextLimit = 31;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The cast matters because isspace is undefined for negative values other than EOF, which a plain
// char above 0x7F can be.
bool IsCSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<std::int32_t> ReadDialogInteger(std::string_view text) {
  // Cutting comes first, so a stray character in position 32 or later goes unnoticed.
  text = text.substr(0, kIntegerTextLimit);
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  const std::size_t start = pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // Accumulate in 64 bits and stop growing once past the 32-bit range.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    // Later digits are still consumed but not added: "99999999999" stops at 9999999999 and is
    // clamped to 2147483647. The limit is one above the maximum so that -2147483648 stays exact.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[pos] - '0');
    ++pos;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max())
    value = std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    value = std::numeric_limits<std::int32_t>::min();

  // Text without digits, such as "abc", also arrives here as 0; testing start first keeps the
  // index in range for blank text.
  if (value == 0 && (start == text.size() || text[start] != '0')) return std::nullopt;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  if (pos != text.size()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::uint8_t> ReadMacByte(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // After "0x" at least one hex digit must follow; "0x" alone reads nothing.
  if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    pos += 2;
  }
  // Digits beyond eight wrap around, as a 32-bit accumulator would.
  std::uint32_t value = 0;
  bool anyDigit = false;
  for (; pos < text.size() && HexDigitValue(text[pos]) >= 0; ++pos) {
    value = (value << 4) | static_cast<std::uint32_t>(HexDigitValue(text[pos]));
    anyDigit = true;
  }
  if (!anyDigit) return std::nullopt;
  // Unsigned negation wraps, so "-1" becomes 0xFFFFFFFF and returns 255.
  if (negative) value = 0u - value;
  return static_cast<std::uint8_t>(value & 0xFFu);
}

std::string IntegerRangeMessage(std::int32_t min, std::int32_t max) {
  std::string text(kParseIntRangeFormat);
  const auto replace = [&text](std::string_view marker, std::int32_t value) {
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), std::to_string(value));
  };
  // The inserted numbers contain no '%', so neither replacement can disturb the other marker.
  replace("%2", max);
  replace("%1", min);
  return text;
}

}  // namespace pelinor
