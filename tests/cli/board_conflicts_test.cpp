#include "tools/pelinor-cli/commands/board_conflicts.h"

#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

using Flags = std::vector<std::string>;

struct Answer {
  std::uint8_t macLast;
  std::array<std::uint8_t, 4> ip;
  const char* sender = "127.0.0.2";
  std::array<std::uint8_t, 4> mask{255, 255, 255, 0};
  const char* description = "board";
};

struct ConflictCase {
  const char* name;
  std::vector<Answer> answers;
  std::vector<Flags> flags;  // per entry
  std::vector<std::string> messages;
};

std::vector<BoardRecord> TableOf(const std::vector<Answer>& answers) {
  std::vector<BoardRecord> table;
  for (const Answer& a : answers) {
    Board board;
    board.mac = {0x02, 0, 0, 0, 0, a.macLast};
    board.ip = a.ip;
    board.mask = a.mask;
    board.description = a.description;
    BoardRecord record = board.Record();
    record.SetSenderAddress(a.sender);
    table.push_back(record);
  }
  return table;
}

// The host has 198.18.0.0/24 on pel0 (up) and 198.19.0.0/16 on pel1 (down).
const std::vector<Ipv4Interface> kHost{
    {"pel0", 0xC6120001, 0xFFFFFF00, 0xC61200FF, true, false, true},
    {"pel1", 0xC6130001, 0xFFFF0000, 0xC613FFFF, false, false, true}};

class ConflictRules : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(ConflictRules, FlagEachEntryAndSayWhy) {
  const auto& c = GetParam();
  const auto report = cli::FindConflicts(TableOf(c.answers), kHost);
  EXPECT_EQ(report.perEntry, c.flags);
  EXPECT_EQ(report.messages, c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    BoardSets, ConflictRules,
    ::testing::Values(
        ConflictCase{"DistinctBoardsOnTheHostNetwork",
                     {{1, {198, 18, 0, 10}}, {2, {198, 18, 0, 11}}},
                     {{}, {}},
                     {}},
        ConflictCase{"SameBoardTwiceIsNoConflict",
                     {{1, {198, 18, 0, 10}}, {1, {198, 18, 0, 10}}},
                     {{}, {}},
                     {}},
        ConflictCase{
            "TwoBoardsOneAddress",
            {{1, {198, 18, 0, 10}}, {2, {198, 18, 0, 11}}, {3, {198, 18, 0, 10}, "127.0.0.4"}},
            {{"duplicate-ip"}, {}, {"duplicate-ip"}},
            {"IP address 198.18.0.10 is used by 2 boards: 02:00:00:00:00:01, "
             "02:00:00:00:00:03"}},
        ConflictCase{
            "DhcpBoardsShareNoAddress", {{1, {0, 0, 0, 0}}, {2, {0, 0, 0, 0}}}, {{}, {}}, {}},
        ConflictCase{"OneMacTwoSendersSameAnswer",
                     {{1, {198, 18, 0, 10}, "127.0.0.2"}, {1, {198, 18, 0, 10}, "198.18.0.10"}},
                     {{"mac-from-several-senders"}, {"mac-from-several-senders"}},
                     {"MAC 02:00:00:00:00:01 answered from 127.0.0.2, 198.18.0.10"}},
        ConflictCase{"OneMacTwoSendersDifferentSettings",
                     {{1, {198, 18, 0, 10}, "127.0.0.2"}, {1, {198, 18, 0, 12}, "127.0.0.3"}},
                     {{"mac-from-several-senders", "mac-answers-differ"},
                      {"mac-from-several-senders", "mac-answers-differ"}},
                     {"MAC 02:00:00:00:00:01 answered from 127.0.0.2, 127.0.0.3 with different "
                      "settings; configure it with --sender naming one of them"}},
        ConflictCase{"OneSenderAnswersDiffer",
                     {{1, {198, 18, 0, 10}},
                      {1, {198, 18, 0, 10}, "127.0.0.2", {255, 255, 255, 0}, "renamed"}},
                     {{"mac-answers-differ"}, {"mac-answers-differ"}},
                     {"MAC 02:00:00:00:00:01 answered with different settings each time"}},
        ConflictCase{"MaskWithAHole",
                     {{1, {198, 18, 0, 10}, "127.0.0.2", {255, 0, 255, 0}},
                      {2, {198, 18, 0, 11}, "127.0.0.3", {255, 255, 255, 252}},
                      {3, {198, 18, 0, 12}, "127.0.0.4", {0, 0, 0, 0}}},
                     {{"mask-not-contiguous"}, {}, {}},
                     {"board 02:00:00:00:00:01: net mask 255.0.255.0 is not contiguous"}},
        ConflictCase{
            "AddressOutsideTheHostNetworks",
            {{1, {198, 19, 0, 5}, "198.18.0.77"}, {2, {0, 0, 0, 0}}, {3, {198, 18, 0, 200}}},
            {{"outside-host-networks"}, {}, {}},
            {"board 02:00:00:00:00:01: IP address 198.19.0.5 is in none of this host's "
             "networks (pel0 198.18.0.0/24); it is reachable only after it is "
             "reconfigured"}},
        ConflictCase{"SeveralConflictsSaidInAddressThenMacOrder",
                     {{6, {198, 18, 0, 20}},
                      {5, {198, 18, 0, 20}},
                      {4, {198, 18, 0, 10}},
                      {3, {198, 18, 0, 10}},
                      {9, {198, 18, 0, 30}, "127.0.0.2"},
                      {9, {198, 18, 0, 30}, "127.0.0.9"},
                      {7, {198, 18, 0, 40}, "127.0.0.2"},
                      {7, {198, 18, 0, 40}, "127.0.0.8"}},
                     {{"duplicate-ip"},
                      {"duplicate-ip"},
                      {"duplicate-ip"},
                      {"duplicate-ip"},
                      {"mac-from-several-senders"},
                      {"mac-from-several-senders"},
                      {"mac-from-several-senders"},
                      {"mac-from-several-senders"}},
                     {"IP address 198.18.0.10 is used by 2 boards: 02:00:00:00:00:04, "
                      "02:00:00:00:00:03",
                      "IP address 198.18.0.20 is used by 2 boards: 02:00:00:00:00:06, "
                      "02:00:00:00:00:05",
                      "MAC 02:00:00:00:00:07 answered from 127.0.0.2, 127.0.0.8",
                      "MAC 02:00:00:00:00:09 answered from 127.0.0.2, 127.0.0.9"}},
        ConflictCase{"EverythingAtOnce",
                     {{1, {10, 0, 0, 1}, "127.0.0.2", {255, 255, 0, 255}},
                      {2, {10, 0, 0, 1}, "127.0.0.3", {255, 255, 0, 255}}},
                     {{"duplicate-ip", "mask-not-contiguous", "outside-host-networks"},
                      {"duplicate-ip", "mask-not-contiguous", "outside-host-networks"}},
                     {"IP address 10.0.0.1 is used by 2 boards: 02:00:00:00:00:01, "
                      "02:00:00:00:00:02",
                      "board 02:00:00:00:00:01: net mask 255.255.0.255 is not contiguous",
                      "board 02:00:00:00:00:02: net mask 255.255.0.255 is not contiguous",
                      // Several boards outside: one line naming them.
                      "2 boards are in none of this host's networks (pel0 198.18.0.0/24): "
                      "02:00:00:00:00:01, 02:00:00:00:00:02; they are reachable only after they "
                      "are reconfigured (stand-in boards on this host answer from loopback "
                      "addresses; expected when trying Pelinor without hardware)"}},
        // One real sender among loopback ones: not all are stand-ins.
        ConflictCase{"OutsideFromLoopbackAndElsewhere",
                     {{1, {198, 19, 0, 5}, "127.0.0.2"}, {2, {198, 19, 0, 6}, "198.18.0.6"}},
                     {{"outside-host-networks"}, {"outside-host-networks"}},
                     {"2 boards are in none of this host's networks (pel0 198.18.0.0/24): "
                      "02:00:00:00:00:01, 02:00:00:00:00:02; they are reachable only after they "
                      "are reconfigured"}}),
    [](const auto& row) { return std::string(row.param.name); });

struct ChoiceCase {
  const char* name;
  std::vector<Answer> answers;
  std::optional<std::uint32_t> sender;
  cli::SenderUse use;
  std::optional<std::size_t> index;
  std::string error;
};

class EntryChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EntryChoice, LastAnswerUnlessTheMacIsAmbiguous) {
  const auto& c = GetParam();
  const auto choice = cli::ChooseEntry(TableOf(c.answers), {0x02, 0, 0, 0, 0, 1}, c.sender, c.use);
  EXPECT_EQ(choice.index, c.index);
  EXPECT_EQ(choice.error, c.error);
}

const Answer kAt2{1, {198, 18, 0, 10}, "127.0.0.2"};
const Answer kAt3{1, {198, 18, 0, 12}, "127.0.0.3"};
const Answer kOther{2, {198, 18, 0, 11}, "127.0.0.9"};
constexpr std::uint32_t k127_0_0_2 = 0x7F000002;

INSTANTIATE_TEST_SUITE_P(
    Tables, EntryChoice,
    ::testing::Values(
        ChoiceCase{"NotThere", {kOther}, std::nullopt, cli::SenderUse::Always, std::nullopt, ""},
        ChoiceCase{
            "LastOfOneSender", {kAt2, kOther, kAt2}, std::nullopt, cli::SenderUse::Always, 2, ""},
        ChoiceCase{"TwoSendersSameAnswer",
                   {kAt2, {1, {198, 18, 0, 10}, "127.0.0.3"}},
                   std::nullopt,
                   cli::SenderUse::Always,
                   1,
                   ""},
        ChoiceCase{"AmbiguousRefused",
                   {kAt2, kAt3},
                   std::nullopt,
                   cli::SenderUse::Always,
                   std::nullopt,
                   "MAC 02:00:00:00:00:01 answered from 127.0.0.2, 127.0.0.3 with different "
                   "settings; name the one meant with --sender (in a plan: its sender column)"},
        ChoiceCase{"SenderSettlesIt", {kAt2, kAt3}, k127_0_0_2, cli::SenderUse::Always, 0, ""},
        ChoiceCase{
            "PlanSenderSettlesIt", {kAt2, kAt3}, k127_0_0_2, cli::SenderUse::WhenAmbiguous, 0, ""},
        ChoiceCase{"SenderNotAmongThem",
                   {kAt3},
                   k127_0_0_2,
                   cli::SenderUse::Always,
                   std::nullopt,
                   "MAC 02:00:00:00:00:01 did not answer from 127.0.0.2 but from 127.0.0.3"},
        // A plan exported before the board moved still finds it.
        ChoiceCase{"PlanSenderOnlyWhenAmbiguous",
                   {kAt3},
                   k127_0_0_2,
                   cli::SenderUse::WhenAmbiguous,
                   0,
                   ""}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace pelinor::testing
