#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelinor {

// The texts of the configuration form are read by the same rules, and refused
// with the same messages, wherever they come from (the dialog's edits or the
// command line).

// The value of one hexadecimal digit of either case, or -1 for any other
// character: the one reader of hex digits for every text the program takes.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An octet edit's text as an integer: at most its first 31 characters,
// blanks and tabs around an optional sign and decimal digits, clamped to the
// 32-bit range. A result of 0 counts only when the text starts with the digit
// 0, so "", "+", "-" and "-0" are not integers. No range check here.
std::optional<std::int32_t> ReadDialogInteger(std::string_view text);

// A MAC octet text read as scanf's "%x" reads it: leading white space, an
// optional sign and "0x", then hex digits; the low eight bits of the (negated,
// for a minus sign) unsigned 32-bit number. No digit gives nothing.
std::optional<std::uint8_t> ReadMacByte(std::string_view text);

inline constexpr std::string_view kNotAnIntegerMessage = "Please enter an integer.";
// The range message before %1 and %2 are replaced (the string table holds it
// in this form).
inline constexpr std::string_view kParseIntRangeFormat =
    "Please enter an integer between %1 and %2.";
inline constexpr std::string_view kOctetRangeMessage = "Please enter an integer between 0 and 255.";

// The range message for min..max.
std::string IntegerRangeMessage(std::int32_t min, std::int32_t max);

}  // namespace pelinor
