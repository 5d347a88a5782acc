// A plan decided as a whole against the table of its search: which rows
// go, which are refused and why, and in what groups the rest are sent.
#include "tools/pelinor-cli/commands/plan_decision.h"

#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

using cli::ApplyOutcome;

// Boards 02:00:00:00:00:0N at 198.18.0.N, answering from 127.0.0.N+1.
std::vector<BoardRecord> ThreeBoards() {
  std::vector<BoardRecord> table;
  for (std::uint8_t i = 1; i <= 3; ++i) {
    Board board;
    board.mac = {0x02, 0, 0, 0, 0, i};
    board.ip = {198, 18, 0, i};
    BoardRecord record = board.Record();
    record.SetSenderAddress("127.0.0." + std::to_string(i + 1));
    table.push_back(record);
  }
  return table;
}

struct Row {
  ApplyOutcome outcome;
  std::string detail;  // a part of it; "" for none
};

struct DecisionCase {
  const char* name;
  std::string plan;
  std::vector<Row> rows;
  // The groups the rows that go are sent in, with --fast, by plan row.
  std::vector<std::vector<std::size_t>> groups;
};

constexpr auto kGoes = ApplyOutcome::NotSent;
constexpr auto kRefused = ApplyOutcome::Refused;
const std::string kMovedAway = "), which would move it, is refused";

class PlanDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(PlanDecisionTest, RowsGoOnlyWhereTheStateThePlanLeavesAllowsIt) {
  const auto& c = GetParam();
  const auto plan = cli::ReadPlanText("p.csv", c.plan);
  ASSERT_TRUE(plan) << plan.Error();
  const auto table = ThreeBoards();
  const cli::PlanDecision decision = cli::DecidePlan(*plan, table, false);
  ASSERT_EQ(decision.results.size(), c.rows.size());
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    SCOPED_TRACE(decision.results[i].row->where);
    EXPECT_EQ(decision.results[i].outcome, c.rows[i].outcome) << decision.results[i].detail;
    EXPECT_NE(decision.results[i].detail.find(c.rows[i].detail), std::string::npos)
        << decision.results[i].detail;
  }
  const auto groups = cli::SendGroups(
      decision.requests, cli::Prerequisites(table, decision.requests), /*together=*/true);
  std::vector<std::vector<std::size_t>> byRow;
  for (const auto& group : groups) {
    byRow.emplace_back();
    for (const std::size_t r : group) byRow.back().push_back(decision.rowOf[r]);
  }
  EXPECT_EQ(byRow, c.groups);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlanDecisionTest,
    ::testing::Values(
        DecisionCase{"IndependentRowsGoTogether",
                     "mac,ip\n02:00:00:00:00:01,198.18.0.11\n02:00:00:00:00:02,198.18.0.12\n",
                     {{kGoes, ""}, {kGoes, ""}},
                     {{0, 1}}},
        // An address is free when its holder moves away, and taken after it moved.
        DecisionCase{"AnAddressItsHolderLeavesGoesAfterIt",
                     "mac,ip\n02:00:00:00:00:01,198.18.0.2\n02:00:00:00:00:02,198.18.0.9\n",
                     {{kGoes, ""}, {kGoes, ""}},
                     {{1}, {0}}},
        DecisionCase{"HolderRefusedByItsOwnCheck",
                     "mac,ip,mask\n02:00:00:00:00:01,198.18.0.2,\n"
                     "02:00:00:00:00:02,198.18.0.50,255.0.255.0\n",
                     {{kRefused,
                       "IP address 198.18.0.2 is held by board 02:00:00:00:00:02 (answered from "
                       "127.0.0.3); its own row (line 3" +
                           kMovedAway},
                      {kRefused, "net mask 255.0.255.0 is not contiguous"}},
                     {}},
        DecisionCase{"HolderRefusedBecauseItsAddressIsHeld",
                     "mac,ip\n02:00:00:00:00:01,198.18.0.2\n02:00:00:00:00:02,198.18.0.3\n",
                     {{kRefused, "(line 3" + kMovedAway},
                      {kRefused,
                       "IP address 198.18.0.3 is held by board 02:00:00:00:00:03 (answered from "
                       "127.0.0.4); nothing was sent"}},
                     {}},
        // The last row's refusal reaches the first through the second.
        DecisionCase{"RefusalsRunBackAlongAChain",
                     "mac,ip,mask\n02:00:00:00:00:01,198.18.0.2,\n02:00:00:00:00:02,198.18.0.3,\n"
                     "02:00:00:00:00:03,198.18.0.9,255.0.255.0\n",
                     {{kRefused, "(line 3" + kMovedAway},
                      {kRefused, "(line 4" + kMovedAway},
                      {kRefused, "not contiguous"}},
                     {}},
        DecisionCase{"AnAddressRingGoesInPlanOrder",
                     "mac,ip\n02:00:00:00:00:01,198.18.0.2\n02:00:00:00:00:02,198.18.0.3\n"
                     "02:00:00:00:00:03,198.18.0.1\n",
                     {{kGoes, ""}, {kGoes, ""}, {kGoes, ""}},
                     {{0}, {2}, {1}}},
        // Broken in plan order, the ring would send :01 first, taking :02's
        // MAC while :02 still has it.
        DecisionCase{"AnAddressRingIsBrokenWhereNoMacWaits",
                     "mac,ip,new_mac\n02:00:00:00:00:01,198.18.0.2,02:00:00:00:00:02\n"
                     "02:00:00:00:00:02,198.18.0.1,02:00:00:00:00:0b\n",
                     {{kGoes, ""}, {kGoes, ""}},
                     {{1}, {0}}},
        DecisionCase{"NewMacAnotherBoardHas",
                     "mac,new_mac\n02:00:00:00:00:01,02:00:00:00:00:03\n",
                     {{kRefused,
                       "new MAC 02:00:00:00:00:03 is held by board 02:00:00:00:00:03 (answered "
                       "from 127.0.0.4); nothing was sent"}},
                     {}},
        // The first request must not go first: two boards would then have
        // :02, and the second request, naming :02, would reach both.
        DecisionCase{"NewMacsInAChainGoOneAfterTheOther",
                     "mac,new_mac\n02:00:00:00:00:01,02:00:00:00:00:02\n"
                     "02:00:00:00:00:02,02:00:00:00:00:0b\n",
                     {{kGoes, ""}, {kGoes, ""}},
                     {{1}, {0}}},
        DecisionCase{"NewMacOfARefusedRow",
                     "mac,new_mac,mask\n02:00:00:00:00:01,02:00:00:00:00:02,\n"
                     "02:00:00:00:00:02,02:00:00:00:00:0b,255.0.255.0\n",
                     {{kRefused,
                       "new MAC 02:00:00:00:00:02 is held by board 02:00:00:00:00:02 (answered "
                       "from 127.0.0.3); its own row (line 3), which would give it another, is "
                       "refused"},
                      {kRefused, "not contiguous"}},
                     {}},
        DecisionCase{"NewMacsInARingAreRefused",
                     "mac,new_mac\n02:00:00:00:00:01,02:00:00:00:00:02\n"
                     "02:00:00:00:00:02,02:00:00:00:00:01\n",
                     {{kRefused,
                       "the plan's new MACs go round from it back to this board's own "
                       "(02:00:00:00:00:01, asked for on line 3)"},
                      {kRefused, "go round from it back"}},
                     {}}),
    [](const auto& row) { return std::string(row.param.name); });

// --force sends what the checks stop, but never two requests that name one
// MAC together: their answers could not be told apart.
TEST(PlanDecision, ForcedRequestsNamingOneMacStillGoApart) {
  const auto plan = cli::ReadPlanText("p.csv",
                                      "mac,new_mac\n02:00:00:00:00:01,02:00:00:00:00:02\n"
                                      "02:00:00:00:00:02,02:00:00:00:00:01\n"
                                      "02:00:00:00:00:03,02:00:00:00:00:0c\n");
  ASSERT_TRUE(plan) << plan.Error();
  const auto table = ThreeBoards();
  const cli::PlanDecision decision = cli::DecidePlan(*plan, table, true);
  ASSERT_EQ(decision.requests.size(), 3u);
  const auto groups =
      cli::SendGroups(decision.requests, cli::Prerequisites(table, decision.requests), true);
  // The third row is free to go at once; the ring goes in plan order.
  EXPECT_EQ(groups, (std::vector<std::vector<std::size_t>>{{2, 0}, {1}}));
}

}  // namespace
}  // namespace pelinor::testing
