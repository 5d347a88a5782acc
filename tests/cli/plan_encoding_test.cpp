#include "tools/pelinor-cli/arguments/plan_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace pelinor::testing {
namespace {

using cli::PlanTextAsUtf8;

// A plan whose description holds a character of two bytes, one of three and
// one beyond the BMP (a surrogate pair in UTF-16).
const std::u16string kPlan16 = u"mac,description\r\n02:00:00:00:00:01,Zoë Ω \U0001F642\r\n";
const std::string kPlan8 =
    "mac,description\r\n02:00:00:00:00:01,Zo\xC3\xAB \xCE\xA9 \xF0\x9F\x99\x82\r\n";

// The bytes of UTF-16 text with its byte order mark, as Windows writes it.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian, bool mark = true) {
  std::string bytes;
  for (const char16_t unit : (mark ? u"\uFEFF" : u"") + text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST(PlanEncoding, EveryWayWindowsSavesAPlanReadsAsTheSameText) {
  const std::pair<const char*, std::string> files[] = {
      {"UTF-8", kPlan8},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + kPlan8},
      {"UTF-16 LE (Windows PowerShell's >)", Utf16Bytes(kPlan16, false)},
      {"UTF-16 BE", Utf16Bytes(kPlan16, true)},
  };
  for (const auto& [how, bytes] : files) {
    const auto text = PlanTextAsUtf8("plan.csv", bytes);
    ASSERT_TRUE(text) << how << ": " << text.Error();
    EXPECT_EQ(*text, kPlan8) << how;
  }
}

// Bytes that are not UTF-8 are the ANSI code page a spreadsheet saves in:
// read as Windows-1252, whose five undefined bytes stay C1 controls.
TEST(PlanEncoding, TextThatIsNotUtf8IsReadAsWindows1252) {
  const std::pair<std::string, std::string> files[] = {
      {"mac,description\n02:00:00:00:00:01,caf\xE9 \x80 \x9B\n",
       "mac,description\n02:00:00:00:00:01,caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\xBA\n"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      // the forms UTF-8 forbids make the whole file another code page's
      {"mac\n\xC0\xAF", "mac\n\xC3\x80\xC2\xAF"},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"Zo\xC3\xAB \xE2\x82", "Zo\xC3\x83\xC2\xAB \xC3\xA2\xE2\x80\x9A"},
  };
  for (const auto& [bytes, utf8] : files) {
    const auto text = PlanTextAsUtf8("plan.csv", bytes);
    ASSERT_TRUE(text) << text.Error();
    EXPECT_EQ(*text, utf8);
  }
}

struct Unreadable {
  const char* name;
  std::string bytes, error;
};

class PlanEncodingRefuses : public ::testing::TestWithParam<Unreadable> {};

TEST_P(PlanEncodingRefuses, NamingTheFile) {
  const auto text = PlanTextAsUtf8("план Ω.csv", GetParam().bytes);
  ASSERT_FALSE(text);
  EXPECT_EQ(text.Error(), GetParam().error);
}

const std::string kSaveAs =
    "save the plan as UTF-8 (Excel: \"CSV UTF-8\") or as UTF-16 with a byte order mark";

INSTANTIATE_TEST_SUITE_P(
    Files, PlanEncodingRefuses,
    ::testing::Values(
        // UTF-16 that cannot be read as such
        Unreadable{"Utf16LeWithoutMark", Utf16Bytes(kPlan16, false, false),
                   "план Ω.csv: looks like UTF-16 without a byte order mark, which cannot be "
                   "told from other text; " +
                       kSaveAs},
        Unreadable{"Utf16BeWithoutMark", Utf16Bytes(kPlan16, true, false),
                   "план Ω.csv: looks like UTF-16 without a byte order mark, which cannot be "
                   "told from other text; " +
                       kSaveAs},
        Unreadable{"Utf16CutShort", Utf16Bytes(u"mac\r\n", false) + "x",
                   "план Ω.csv: UTF-16 (it starts with a byte order mark) but 13 bytes, an odd "
                   "number: the file is cut short or is not UTF-16"},
        Unreadable{"Utf16LoneHighSurrogate", Utf16Bytes(u"mac\r\n\xD83D,x", false),
                   "план Ω.csv: line 2: UTF-16 unit 0xD83D is half of a character; " + kSaveAs},
        Unreadable{"Utf16LoneLowSurrogate", Utf16Bytes(u"mac\xDE42", true),
                   "план Ω.csv: line 1: UTF-16 unit 0xDE42 is half of a character; " + kSaveAs},
        Unreadable{"Utf16ZeroCharacter", Utf16Bytes(std::u16string(u"mac\n\0x", 6), false),
                   "план Ω.csv: line 2: a zero character; a plan is text (CSV or JSON)"},
        Unreadable{"ZeroByte", std::string("mac,ip\n02:00:00:00:00:01\0", 25),
                   "план Ω.csv: line 2: a zero byte; a plan is text (CSV or JSON)"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace pelinor::testing
