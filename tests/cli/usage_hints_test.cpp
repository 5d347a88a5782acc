#include "tools/pelinor-cli/arguments/usage_hints.h"

#include <gtest/gtest.h>

namespace pelinor::cli {
namespace {

struct NearCase {
  const char* typed;
  std::optional<std::string> nearest;
};

class NearestNameTest : public ::testing::TestWithParam<NearCase> {};

// A slip of the fingers finds its name; a word that is not near any does not.
TEST_P(NearestNameTest, SuggestsOnlyWhatWasLikelyMeant) {
  const std::vector<std::string> names{"--table",   "--ip",   "--interface", "--interval",
                                       "--verbose", "search", "watch"};
  EXPECT_EQ(NearestName(GetParam().typed, names), GetParam().nearest) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Words, NearestNameTest,
    ::testing::Values(NearCase{"--tabel", "--table"},         // two letters swapped
                      NearCase{"--ipp", "--ip"},              // one added
                      NearCase{"--interfce", "--interface"},  // one left out
                      NearCase{"--verb", "--verbose"},        // the start of it
                      NearCase{"serch", "search"}, NearCase{"wach", "watch"},
                      NearCase{"--xyz", std::nullopt},     // near nothing
                      NearCase{"--i", std::nullopt},       // too short to tell
                      NearCase{"--mask", std::nullopt}));  // short names allow one slip only

TEST(UnknownWordHint, NamesTheFirstUnknownWordAndLeavesKnownOnesAlone) {
  const std::vector<CommandOptions> commands{{"search", {"--json", "--table"}},
                                             {"configure", {"--mac", "--ip"}}};
  EXPECT_EQ(UnknownWordHint({"serch"}, commands),
            "unknown command \"serch\"; did you mean \"search\"?");
  EXPECT_EQ(UnknownWordHint({"frobnicate"}, commands),
            "unknown command \"frobnicate\"; the commands are search, configure");
  EXPECT_EQ(UnknownWordHint({"configure", "--mac", "x", "--ipp=1.2.3.4"}, commands),
            "configure takes no option --ipp; did you mean --ip?");
  EXPECT_EQ(UnknownWordHint({"search", "--colour"}, commands),
            "search takes no option --colour; pelinor-cli search --help lists those it takes");
  EXPECT_EQ(UnknownWordHint({"search", "--json", "--help"}, commands), std::nullopt);
  EXPECT_EQ(UnknownWordHint({"--version"}, commands), std::nullopt);
  // Before the command: the program's own options, and a command is needed.
  EXPECT_EQ(UnknownWordHint({}, commands),
            "a command is required: search, configure (e.g. pelinor-cli search)");
  EXPECT_EQ(UnknownWordHint({"--verison"}, commands),
            "unknown option --verison; did you mean --version?");
  EXPECT_EQ(UnknownWordHint({"--json", "search"}, commands),
            "unknown option --json; a command's options go after it: pelinor-cli search --json");
  EXPECT_EQ(UnknownWordHint({"--mac"}, commands),
            "unknown option --mac; a command's options go after it: pelinor-cli COMMAND --mac "
            "(the commands are search, configure)");
}

}  // namespace
}  // namespace pelinor::cli
