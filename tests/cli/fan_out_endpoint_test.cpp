#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/run/verbose_endpoint.h"

namespace pelinor::testing {
namespace {

class FanOutTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    inventory.ipv4.push_back({"veth0", 0xC6120001, 0xFFFFFF00, 0xC61200FF, true, false, true});
    inventory.names.push_back("veth0");
    boards.push_back(Board{});
  }
  std::vector<std::uint32_t> SentAddresses() const {
    std::vector<std::uint32_t> addresses;
    for (const auto& sent : endpoint.sent) addresses.push_back(sent.address);
    return addresses;
  }
};

// Every request goes to each chosen address from the one endpoint, so the
// boards of both networks answer into one table.
TEST_F(FanOutTest, EachRequestGoesToEveryChosenInterface) {
  EXPECT_EQ(Run({"search", "--all-interfaces", "--json", "--verbose"}), cli::kExitSuccess);
  EXPECT_EQ(SentAddresses(), (std::vector<std::uint32_t>{0x7FFFFFFF, 0xC61200FF}));
  EXPECT_EQ(endpoint.createCalls, 1);
  // One IdentityReply per request that reached the board.
  const std::string json = out.str();
  EXPECT_EQ(std::count(json.begin(), json.end(), '{'), 2);
  EXPECT_NE(err.str().find("sent IdentifyRequest (24 bytes) to 127.255.255.255:9999\n"
                           "pelinor-cli: sent IdentifyRequest (24 bytes) to 198.18.0.255:9999\n"),
            std::string::npos)
      << err.str();
}

// A would-block on one address is retried (after the usual 100 ms) to that
// address only: no network gets the request twice.
TEST_F(FanOutTest, WouldBlockRetriesOnlyTheAddressesStillOwed) {
  const auto answerBoards = endpoint.onSend;
  endpoint.onSend = [&] {
    if (endpoint.sent.size() == 2) endpoint.sendFailures.push_back(SocketError::WouldBlock);
    answerBoards();
  };
  EXPECT_EQ(Run({"search", "--interface", "lo", "--interface", "veth0", "--json"}),
            cli::kExitSuccess);
  EXPECT_EQ(SentAddresses(), (std::vector<std::uint32_t>{0x7FFFFFFF, 0xC61200FF, 0xC61200FF}));
  EXPECT_EQ(system.sleeps, (std::vector<int>{100}));
}

TEST_F(FanOutTest, ConfigureRequestsFanOutToo) {
  answer = [](const std::vector<std::uint8_t>&) {
    return std::vector<std::vector<std::uint8_t>>{MacReply(type_byte::kConfigure, Board{}.mac)};
  };
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--all-interfaces"}),
            cli::kExitSuccess);
  std::vector<std::uint32_t> configureTo;
  for (const auto& sent : endpoint.sent) {
    if (sent.bytes[0] == type_byte::kConfigure) configureTo.push_back(sent.address);
  }
  EXPECT_EQ(configureTo, (std::vector<std::uint32_t>{0x7FFFFFFF, 0xC61200FF}));
}

}  // namespace
}  // namespace pelinor::testing
