/*
 * Runs the command-line parser on argument lists and looks at what it returns and prints. Parse
 * gives it two string streams in place of the terminal and hands back the result with both texts.
 * Options are present when the program should run; otherwise they are empty and exitCode says how
 * to leave, 0 after help and kUsageError after a mistake.
 */
#include "tools/pelinor-board/board_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pelinor {
namespace {

struct ParseRun {
  ParsedOptions parsed;
  std::string out;
  std::string err;
};

// The arguments come without the program's name, so an empty list means no options at all.
ParseRun Parse(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  ParsedOptions parsed = ParseBoardOptions(args, out, err);
  return {parsed, out.str(), err.str()};
}

TEST(BoardOptionsTest, DefaultsAndEveryOption) {
  const ParseRun plain = Parse({});
  // The options are dereferenced below, which needs a value to be there.
  ASSERT_TRUE(plain.parsed.options);
  EXPECT_EQ(plain.parsed.options->boards, 1u);
  EXPECT_FALSE(plain.parsed.options->loopbackSenders);
  EXPECT_EQ(plain.parsed.options->drop, 0.0);
  EXPECT_EQ(plain.parsed.options->delayMs, 0u);
  EXPECT_FALSE(plain.parsed.options->onNetwork);

  const ParseRun all = Parse({"--boards", "4000", "--loopback-senders", "--drop", "0.25", "--delay",
                              "150", "--seed", "99", "--keep-settings", "--quiet", "--on-network"});
  ASSERT_TRUE(all.parsed.options) << all.err;
  const BoardOptions& o = *all.parsed.options;
  EXPECT_EQ(o.boards, 4000u);
  EXPECT_TRUE(o.loopbackSenders);
  // 0.25 has an exact binary form, so comparing for equality is sound.
  EXPECT_EQ(o.drop, 0.25);
  EXPECT_EQ(o.delayMs, 150u);
  EXPECT_EQ(o.seed, 99u);
  EXPECT_TRUE(o.keepSettings);
  EXPECT_TRUE(o.quiet);
  EXPECT_TRUE(o.onNetwork);

  // The highest range that fits: boards 55537 to 55537 + 10000 - 1 = 65536.
  const ParseRun last = Parse({"--first-board", "55537", "--boards", "10000"});
  ASSERT_TRUE(last.parsed.options) << last.err;
  EXPECT_EQ(last.parsed.options->firstBoard, 55537u);

  const ParseRun config = Parse({"--config", "boards.json"});
  ASSERT_TRUE(config.parsed.options);
  EXPECT_EQ(config.parsed.options->configFile, "boards.json");
}

TEST(BoardOptionsTest, HelpShowsExamplesAndExitsZero) {
  const ParseRun help = Parse({"--help"});
  EXPECT_FALSE(help.parsed.options);
  EXPECT_EQ(help.parsed.exitCode, 0);
  EXPECT_NE(help.out.find("Examples:"), std::string::npos);
  EXPECT_NE(help.out.find("--loopback-senders"), std::string::npos);
}

TEST(BoardOptionsTest, BadValuesExitWithTwoAndSayWhy) {
  // Mostly values just past a limit, malformed numbers and options that exclude each other. First
  // board 60001 with 5537 boards would end at 65537, one too many, though each value is fine
  // alone. "nan" is neither below 0 nor above 1, so a check for those two cases would let it
  // through.
  const std::vector<std::vector<std::string>> cases = {
      {"--boards", "0"},
      {"--boards", "10001"},
      {"--boards", "-3"},
      {"--boards", "many"},
      {"--boards"},
      {"--drop", "1.5"},
      {"--drop", "-0.1"},
      {"--drop", "nan"},
      {"--delay", "-1"},
      {"--delay", "600001"},
      {"--delay", "1.5"},
      {"--seed", "x"},
      {"--frobnicate"},
      {"extra"},
      {"--config", "a.json", "--boards", "2"},
      {"--first-board", "0"},
      {"--first-board", "65537"},
      {"--first-board", "60001", "--boards", "5537"},
      {"--config", "a.json", "--first-board", "2"},
  };
  for (const auto& args : cases) {
    const ParseRun run = Parse(args);
    // Joins the arguments so that a failure shows which row it was.
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_FALSE(run.parsed.options) << line;
    EXPECT_EQ(run.parsed.exitCode, kUsageError) << line;
    EXPECT_FALSE(run.err.empty()) << line;
  }
}

}  // namespace
}  // namespace pelinor
