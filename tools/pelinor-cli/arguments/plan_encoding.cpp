#include "tools/pelinor-cli/arguments/plan_encoding.h"

#include <algorithm>
#include <cstdint>

#include "tools/pelinor-cli/arguments/utf8_text.h"

namespace pelinor::cli {

namespace {

using TextResult = Checked<std::string>;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kSaveAs =
    "save the plan as UTF-8 (Excel: \"CSV UTF-8\") or as UTF-16 with a byte order mark";

std::string Hex(unsigned value, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    text += kDigits[(value >> shift) & 0xF];
  return text;
}

std::string LineOf(std::string_view text, std::size_t at) {
  return "line " + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
}

// Where the first byte that does not start a well-formed UTF-8 sequence is,
// or npos.
std::size_t FirstNotUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Character character = NextUtf8Character(bytes, i);
    if (character.code == kNoCharacter) return i;
    i += character.length;
  }
  return std::string_view::npos;
}

TextResult FromUtf16(const std::string& file, std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) {
    return TextResult::Fail(file + ": UTF-16 (it starts with a byte order mark) but " +
                            std::to_string(bytes.size()) +
                            " bytes, an odd number: the file is cut short or is not UTF-16");
  }
  const auto unitAt = [&](std::size_t at) -> std::uint32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
  };
  std::string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t at = 2; at < bytes.size(); at += 2) {
    std::uint32_t code = unitAt(at);
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    const bool low = code >= 0xDC00 && code <= 0xDFFF;
    const std::uint32_t next = at + 2 < bytes.size() ? unitAt(at + 2) : 0;
    if (low || (high && !(next >= 0xDC00 && next <= 0xDFFF))) {
      return TextResult::Fail(file + ": " + LineOf(text, text.size()) + ": UTF-16 unit " +
                              Hex(code, 4) + " is half of a character; " + std::string(kSaveAs));
    }
    if (high) {
      code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
      at += 2;
    }
    if (code == 0) {
      return TextResult::Fail(file + ": " + LineOf(text, text.size()) +
                              ": a zero character; a plan is text (CSV or JSON)");
    }
    AppendUtf8(text, code);
  }
  return TextResult::Ok(std::move(text));
}

// Text that is not UTF-8 is what Excel's "CSV (Comma delimited)" and other
// Windows programs save: the ANSI code page, Windows-1252 on Western
// systems. Only ASCII columns are read from a plan (addresses, MACs, yes and
// no), so another code page garbles a description at worst, never a value.
// The five bytes that Windows-1252 leaves undefined keep their Latin-1
// meaning (C1 controls, escaped like any other on a terminal).
std::string FromWindows1252(std::string_view bytes) {
  static constexpr std::uint16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(text, byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte);
  }
  return text;
}

// ASCII text saved as UTF-16 has a zero byte beside each character.
bool LooksLikeUtf16(std::string_view bytes) {
  return bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0');
}

}  // namespace

Checked<std::string> PlanTextAsUtf8(const std::string& file, std::string_view bytes) {
  if (bytes.substr(0, kUtf16LeMark.size()) == kUtf16LeMark) return FromUtf16(file, bytes, false);
  if (bytes.substr(0, kUtf16BeMark.size()) == kUtf16BeMark) return FromUtf16(file, bytes, true);
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) bytes.remove_prefix(kUtf8Mark.size());
  if (const auto zero = bytes.find('\0'); zero != std::string_view::npos) {
    if (LooksLikeUtf16(bytes)) {
      return TextResult::Fail(file +
                              ": looks like UTF-16 without a byte order mark, which cannot be "
                              "told from other text; " +
                              std::string(kSaveAs));
    }
    return TextResult::Fail(file + ": " + LineOf(bytes, zero) +
                            ": a zero byte; a plan is text (CSV or JSON)");
  }
  if (FirstNotUtf8(bytes) != std::string_view::npos) return TextResult::Ok(FromWindows1252(bytes));
  return TextResult::Ok(std::string(bytes));
}

}  // namespace pelinor::cli
