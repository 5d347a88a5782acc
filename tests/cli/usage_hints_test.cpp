#include "tools/pelinor-cli/arguments/usage_hints.h"

#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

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
                      NearCase{"--IP", "--ip"},               // the case
                      NearCase{"-Table", "--table"},          // one dash, and the case
                      NearCase{"serch", "search"}, NearCase{"wach", "watch"},
                      NearCase{"--xyz", std::nullopt},     // near nothing
                      NearCase{"--i", std::nullopt},       // too short to tell
                      NearCase{"--mask", std::nullopt}));  // short names allow one slip only

TEST(CheckWords, NamesTheFirstUnknownWordAndLeavesKnownOnesAlone) {
  const std::vector<CommandOptions> commands{{"search", {"--json", "--table"}},
                                             {"configure", {"--mac", "--ip"}}};
  const auto refusal = [&](const std::vector<std::string>& args) {
    const Status words = CheckWords(args, commands);
    return words ? std::string("(known)") : words.Error();
  };
  EXPECT_EQ(refusal({"serch"}), "unknown command \"serch\"; did you mean \"search\"?");
  EXPECT_EQ(refusal({"frobnicate"}),
            "unknown command \"frobnicate\"; the commands are search, configure");
  EXPECT_EQ(refusal({"configure", "--mac", "x", "--ipp=1.2.3.4"}),
            "configure takes no option --ipp; did you mean --ip?");
  EXPECT_EQ(refusal({"search", "--colour"}),
            "search takes no option --colour; pelinor-cli search --help lists those it takes");
  EXPECT_EQ(refusal({"search", "--json", "--help"}), "(known)");
  EXPECT_EQ(refusal({"--version"}), "(known)");
  // Before the command: the program's own options, and a command is needed.
  EXPECT_EQ(refusal({}), "a command is required: search, configure (e.g. pelinor-cli search)");
  EXPECT_EQ(refusal({"--verison"}), "unknown option --verison; did you mean --version?");
  EXPECT_EQ(refusal({"--json", "search"}),
            "unknown option --json; a command's options go after it: pelinor-cli search --json");
  EXPECT_EQ(refusal({"--mac"}),
            "unknown option --mac; a command's options go after it: pelinor-cli COMMAND --mac "
            "(the commands are search, configure)");
}

struct MistakeCase {
  std::vector<std::string> args;
  std::string message;  // the first line of stderr, without "pelinor-cli: "
};

class MistakeTest : public testing::CliTest, public ::testing::WithParamInterface<MistakeCase> {};

// Through the real parser: what it could not place is named with the
// nearest word the program knows, and nothing is sent.
TEST_P(MistakeTest, GetsTheNearestWord) {
  EXPECT_EQ(Run(GetParam().args), kExitUsage);
  EXPECT_EQ(err.str(),
            "pelinor-cli: " + GetParam().message + "\nRun with --help for more information.\n");
  EXPECT_EQ(endpoint.createCalls, 0);
}

const std::string kMac = "00:90:e2:1a:2b:3d";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, MistakeTest,
    ::testing::Values(
        // an argument that is an option without its dashes, or with one
        MistakeCase{{"search", "table"},
                    "search takes no argument \"table\"; did you mean --table?"},
        MistakeCase{{"search", "-table"}, "search takes no option -table; did you mean --table?"},
        MistakeCase{{"search", "--json", "extra"},
                    "search takes no argument \"extra\"; pelinor-cli search --help lists what it "
                    "takes"},
        MistakeCase{{"apply", "a.csv", "b.csv"},
                    "apply takes one argument (PLAN); \"b.csv\" is one too many; pelinor-cli "
                    "apply --help lists what it takes"},
        // the case of an option
        MistakeCase{{"configure", "--mac", kMac, "--IP", "198.18.0.5"},
                    "configure takes no option --IP; did you mean --ip?"},
        MistakeCase{{"configure", "--Mac", kMac},
                    "configure takes no option --Mac; did you mean --mac?"},
        // an option of another command
        MistakeCase{{"search", "--IP", "198.18.0.5"},
                    "search takes no option --IP; configure takes --ip (pelinor-cli configure "
                    "--help)"},
        MistakeCase{{"configure", "--mac", kMac, "--interval", "2"},
                    "configure takes no option --interval; watch takes --interval (pelinor-cli "
                    "watch --help)"}));

}  // namespace
}  // namespace pelinor::cli
