#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

// A bench over time: what the boards are at each second of the fake clock.
class WatchCommandTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    inventory.ipv4.push_back({"veth0", 0xC6120001, 0xFFFF0000, 0xC612FFFF, true, false, true});
    first.mac = {0x02, 0, 0, 0, 0, 1};
    first.ip = {198, 18, 0, 1};
    first.description = "left";
    second.mac = {0x02, 0, 0, 0, 0, 2};
    second.ip = {198, 18, 0, 2};
    second.sender = "127.0.0.3";
    clock.onSleep = [this] {
      const double t = clock.SecondsSinceStart();
      boards.clear();
      if (t < 9) boards.push_back(first);  // unplugged at 9 s
      if (t >= 2.5) {                      // plugged in at 2.5 s, changed at 4.5 s
        Board now = second;
        if (t >= 4.5) now.ip = {198, 18, 0, 22};
        boards.push_back(now);
      }
    };
    boards = {first};
    interrupted = [this] { return clock.SecondsSinceStart() >= 14.5; };
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  Board first, second;
};

TEST_F(WatchCommandTest, OneLinePerBoardThatAppearsChangesOrGoes) {
  EXPECT_EQ(Run({"watch", "--interval", "2"}), cli::kExitSuccess) << err.str();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "2026-12-31T00:00:00.000Z appeared 02:00:00:00:00:01 from 127.0.0.2: ip "
                "198.18.0.1, mask 255.255.255.0, gateway 198.18.0.1, \"left\"",
                // searched at 4 s; without --fast one answer a tick
                "2026-12-31T00:00:04.100Z appeared 02:00:00:00:00:02 from 127.0.0.3: ip "
                "198.18.0.2, mask 255.255.255.0, gateway 198.18.0.1, \"Lab bench\"",
                "2026-12-31T00:00:06.100Z changed 02:00:00:00:00:02: ip 198.18.0.2 -> 198.18.0.22",
                // no answer to the searches at 10 and 12 s
                "2026-12-31T00:00:14.000Z gone 02:00:00:00:00:01: no answer to 2 searches in a "
                "row"}));
  // Ctrl+C came during the search at 14 s: that search counts for nothing.
}

TEST_F(WatchCommandTest, JsonLinesWithTimeStamps) {
  interrupted = [this] { return clock.SecondsSinceStart() >= 7; };
  EXPECT_EQ(Run({"watch", "--interval", "2", "--json", "--missed", "1"}), cli::kExitSuccess);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  const auto appeared = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(appeared["time"], "2026-12-31T00:00:00.000Z");
  EXPECT_EQ(appeared["event"], "appeared");
  EXPECT_EQ(appeared["board"]["mac"], "02:00:00:00:00:01");
  EXPECT_EQ(appeared["board"]["conflicts"], nlohmann::json::array());
  const auto changed = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(changed["event"], "changed");
  EXPECT_EQ(
      changed["changes"],
      nlohmann::json::parse(R"([{"field": "ip", "old": "198.18.0.2", "new": "198.18.0.22"}])"));
}

// A board that answers again before --missed searches have passed is not gone.
TEST_F(WatchCommandTest, MissedCountsSearchesInARow) {
  EXPECT_EQ(Run({"watch", "--interval", "2", "--missed", "3", "--json"}), cli::kExitSuccess);
  for (const std::string& line : Lines()) {
    EXPECT_NE(nlohmann::json::parse(line)["event"], "gone") << line;
  }
}

TEST_F(WatchCommandTest, AnIntervalBelowOneSecondIsRefused) {
  EXPECT_EQ(Run({"watch", "--interval", "0.2"}), cli::kExitUsage);
  EXPECT_TRUE(endpoint.sent.empty());
  EXPECT_NE(err.str().find("--interval \"0.2\": expected a number of seconds from 1 to 86400"),
            std::string::npos);
}

}  // namespace
}  // namespace pelinor::testing
