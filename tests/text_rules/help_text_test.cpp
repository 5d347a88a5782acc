#include "text_rules/help_text.h"

#include <gtest/gtest.h>

namespace pelinor {
namespace {

struct WrapCase {
  const char* name;
  std::string help, wrapped;
};

class HelpTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(HelpTextTest, Wraps) {
  EXPECT_EQ(WrapHelpText(GetParam().help, 40, 14), GetParam().wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HelpTextTest,
    ::testing::Values(WrapCase{"NarrowLinesStayAsTheyAre", "Usage: x\n\n  --ab        one  two\n",
                               "Usage: x\n\n  --ab        one  two\n"},
                      // An option's description goes on under itself.
                      WrapCase{"OptionUnderItsDescription",
                               "  --seconds N How long each search lasts, default 5\n",
                               "  --seconds N How long each search\n"
                               "              lasts, default 5\n"},
                      // A description CLI11 put below a long name stays in its column.
                      WrapCase{"DescriptionBelowItsName",
                               "  --ip A.B.C.D Excludes: --dhcp\n"
                               "              New IP address; also selects manual settings\n",
                               "  --ip A.B.C.D Excludes: --dhcp\n"
                               "              New IP address; also\n"
                               "              selects manual settings\n"},
                      WrapCase{"ProseUnderItsFirstWord",
                               "Finds boards on the local network and sets their address",
                               "Finds boards on the local network and\nsets their address"},
                      WrapCase{"ExampleStaysWithItsEg",
                               "  --fast      Take all replies (e.g. --fast)\n",
                               "  --fast      Take all replies\n"
                               "              (e.g. --fast)\n"},
                      // Columns are characters, not bytes.
                      WrapCase{"Utf8CountsByCharacter",
                               "éééééééééé éééééééééé éééééééééé ééééééééé\n",
                               "éééééééééé éééééééééé éééééééééé\nééééééééé\n"},
                      WrapCase{"AWordWiderThanALineIsLeftWhole",
                               "see https://example.invalid/a/very/long/path/to/a/page\n",
                               "see\nhttps://example.invalid/a/very/long/path/to/a/page\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace pelinor
