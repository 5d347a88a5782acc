#include "tools/pelinor-cli/commands/apply_plan.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/output/printer.h"

namespace pelinor::testing {
namespace {

struct RequestCase {
  const char* name;
  cli::SettingsChange change;
  std::array<std::uint8_t, 4> ip, mask, gateway;
  MacAddress newMac;
  std::uint8_t reset;
  bool alreadyApplied;
};

const MacAddress kMac{0x02, 0, 0, 0, 0, 0x01};
const MacAddress kNewMac{0x02, 0, 0, 0, 0, 0x99};

class RequestedRecord : public ::testing::TestWithParam<RequestCase> {};

// The record a request carries: the board's own values, changed only where
// the plan says; the rest of the 26 bytes as the board sent them.
TEST_P(RequestedRecord, ChangesOnlyWhatThePlanGives) {
  const auto& c = GetParam();
  Board board;
  board.mac = kMac;
  board.ip = {198, 18, 0, 20};
  board.mask = {255, 255, 255, 0};
  board.gateway = {198, 18, 0, 1};
  board.octet6 = 0x42;
  const BoardRecord before = board.Record();
  const BoardRecord after = cli::RequestedRecord(before, c.change);
  EXPECT_EQ(DottedOctets(after.IpAddress()), c.ip);
  EXPECT_EQ(DottedOctets(after.NetMask()), c.mask);
  EXPECT_EQ(DottedOctets(after.Gateway()), c.gateway);
  EXPECT_EQ(after.NewMac(), c.newMac);
  EXPECT_EQ(after.ResetFlag(), c.reset);
  EXPECT_EQ(after.Mac(), kMac);
  EXPECT_EQ(after.Octet6(), 0x42);
  EXPECT_EQ(cli::AlreadyApplied(before, after), c.alreadyApplied);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RequestedRecord,
    ::testing::Values(
        RequestCase{
            "Nothing", {}, {198, 18, 0, 20}, {255, 255, 255, 0}, {198, 18, 0, 1}, kMac, 0, true},
        RequestCase{"SameValuesAsTheBoard",
                    {cli::DottedValue{198, 18, 0, 20},
                     cli::DottedValue{255, 255, 255, 0},
                     {},
                     false,
                     {},
                     false},
                    {198, 18, 0, 20},
                    {255, 255, 255, 0},
                    {198, 18, 0, 1},
                    kMac,
                    0,
                    true},
        RequestCase{"NewAddress",
                    {cli::DottedValue{198, 18, 0, 50}, {}, {}, false, {}, false},
                    {198, 18, 0, 50},
                    {255, 255, 255, 0},
                    {198, 18, 0, 1},
                    kMac,
                    0,
                    false},
        RequestCase{"DhcpSendsZero",
                    {{},
                     cli::DottedValue{255, 255, 0, 0},
                     cli::DottedValue{198, 18, 0, 9},
                     true,
                     {},
                     false},
                    {0, 0, 0, 0},
                    {255, 255, 0, 0},
                    {198, 18, 0, 9},
                    kMac,
                    0,
                    false},
        RequestCase{"NewMac",
                    {{}, {}, {}, false, kNewMac, false},
                    {198, 18, 0, 20},
                    {255, 255, 255, 0},
                    {198, 18, 0, 1},
                    kNewMac,
                    0,
                    false},
        RequestCase{"ResetAlwaysSends",
                    {{}, {}, {}, false, {}, true},
                    {198, 18, 0, 20},
                    {255, 255, 255, 0},
                    {198, 18, 0, 1},
                    kMac,
                    1,
                    false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ApplySummary, TableAndJsonNameEveryBoardAndItsResult) {
  cli::PlanRow found, missing;
  found.where = "line 2";
  found.mac = kMac;
  missing.where = "line 3";
  missing.mac = kNewMac;
  std::array<std::uint8_t, kConfigureRequestSize> request{};
  request[0] = 1;
  const std::vector<cli::ApplyResult> results{
      {&found, cli::ApplyOutcome::WouldSend, "ip 198.18.0.50 mask 255.255.255.0 gateway 198.18.0.1",
       "", request},
      {&missing,
       cli::ApplyOutcome::NotFound,
       "ip 198.18.0.51",
       "no board with this MAC answered",
       {}}};
  EXPECT_EQ(
      cli::SummaryTable(results),
      "MAC                asked                                                 result\n"
      "02:00:00:00:00:01  ip 198.18.0.50 mask 255.255.255.0 gateway 198.18.0.1  would send\n"
      "  request 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
      "02:00:00:00:00:99  ip 198.18.0.51                                        not found: no "
      "board with this MAC answered\n");
  const auto json = nlohmann::json::parse(cli::SummaryJson(results));
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]["result"], "would send");
  EXPECT_EQ(json[0]["request"].get<std::string>().substr(0, 5), "01 00");
  EXPECT_EQ(json[1]["where"], "line 3");
  EXPECT_FALSE(json[1].contains("request"));
}

}  // namespace
}  // namespace pelinor::testing
