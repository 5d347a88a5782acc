// Text from a plan file or a message reaches a terminal only as visible
// characters, whatever its bytes.
#include "tools/pelinor-cli/output/terminal_text.h"

#include <gtest/gtest.h>

namespace pelinor::testing {
namespace {

using cli::TerminalEncoding;

struct Utf8Case {
  const char* name;
  std::string text;
  TerminalEncoding encoding;
  std::string shown;
};

class TerminalSafeUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(TerminalSafeUtf8Test, ShowsCharactersAndEscapesTheRestByteByByte) {
  EXPECT_EQ(cli::TerminalSafeUtf8(GetParam().text, GetParam().encoding), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminalSafeUtf8Test,
    ::testing::Values(
        Utf8Case{"escape_sequences", "\x1b]0;owned\x07\x1b[2J", TerminalEncoding::Utf8,
                 "\\x1b]0;owned\\x07\\x1b[2J"},
        Utf8Case{"utf16_nul_bytes", std::string("\xff\xfem\0a\0c\0", 8), TerminalEncoding::Utf8,
                 "\\xff\\xfem\\x00a\\x00c\\x00"},
        Utf8Case{"c1_control_as_utf8",
                 "a\xc2\x9b"
                 "31m",
                 TerminalEncoding::Utf8, "a\\xc2\\x9b31m"},
        Utf8Case{"letters_in_utf8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8c",
                 TerminalEncoding::Utf8, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8c"},
        Utf8Case{"letters_in_latin1", "caf\xc3\xa9 \xe2\x82\xac", TerminalEncoding::Latin1,
                 "caf\xe9 \\xe2\\x82\\xac"},
        Utf8Case{"letters_in_ascii", "caf\xc3\xa9", TerminalEncoding::Other, "caf\\xc3\\xa9"},
        // Not UTF-8: an overlong slash, a surrogate, a cut sequence, a lone continuation.
        Utf8Case{"malformed", "\xc0\xaf \xed\xa0\x80 \xe2\x82 \x80", TerminalEncoding::Utf8,
                 "\\xc0\\xaf \\xed\\xa0\\x80 \\xe2\\x82 \\x80"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace pelinor::testing
