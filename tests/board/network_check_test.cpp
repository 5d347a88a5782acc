#include "tools/pelinor-board/network_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelinor {
namespace {

Ipv4Interface Link(std::string name, std::uint32_t address, bool up, bool loopback) {
  Ipv4Interface link;
  link.name = std::move(name);
  link.address = address;
  link.up = up;
  link.loopback = loopback;
  return link;
}

const Ipv4Interface kLoopback = Link("lo", 0x7F000001, true, true);
const Ipv4Interface kEthernet = Link("Ethernet 2", 0xC6120001, true, false);  // 198.18.0.1
const Ipv4Interface kDown = Link("eth1", 0xC6120101, false, false);
const Ipv4Interface kSecondLoopback = Link("lo", 0x7F000002, true, true);

TEST(NetworkCheckTest, OnlyLoopbackOrDownLinksStartSilently) {
  for (const auto& interfaces : std::vector<std::vector<Ipv4Interface>>{
           {}, {kLoopback}, {kLoopback, kSecondLoopback, kDown}}) {
    for (const bool onNetwork : {false, true}) {
      const NetworkCheck check = CheckNetworks(interfaces, onNetwork);
      EXPECT_FALSE(check.refused);
      EXPECT_EQ(check.message, "");
    }
  }
}

TEST(NetworkCheckTest, ANetworkRefusesUnlessMeantAndIsNamedEitherWay) {
  const std::vector<Ipv4Interface> host{kLoopback, kDown, kEthernet};
  const NetworkCheck refused = CheckNetworks(host, false);
  EXPECT_TRUE(refused.refused);
  EXPECT_NE(refused.message.find("not started"), std::string::npos);
  EXPECT_NE(refused.message.find("  Ethernet 2 198.18.0.1\n"), std::string::npos);
  EXPECT_NE(refused.message.find("--on-network"), std::string::npos);
  EXPECT_EQ(refused.message.find("eth1"), std::string::npos);
  for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = refused.message.find('\n', start);
    EXPECT_LE((end == std::string::npos ? refused.message.size() : end) - start, 80u)
        << refused.message;
  }

  const NetworkCheck meant = CheckNetworks(host, true);
  EXPECT_FALSE(meant.refused);
  EXPECT_EQ(meant.message,
            "pelinor-board: --on-network: every search on Ethernet 2 198.18.0.1 will see these "
            "boards");
}

}  // namespace
}  // namespace pelinor
