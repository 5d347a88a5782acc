// The host listing and routes as the kernel gives them, against the links
// host_network.sh made.
#include "platform/host_interfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace pelinor {
namespace {

const HostInterface* Find(const std::vector<HostInterface>& listing, const std::string& name) {
  const auto found = std::find_if(listing.begin(), listing.end(),
                                  [&](const HostInterface& host) { return host.name == name; });
  return found == listing.end() ? nullptr : &*found;
}

using Address = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::string>;

std::set<Address> AddressesOf(const HostInterface& host) {
  std::set<Address> addresses;
  for (const InterfaceAddress& a : host.ipv4) {
    addresses.emplace(a.address, a.netMask, a.broadcast, a.label);
  }
  return addresses;
}

struct Expected {
  const char* name;
  InterfaceKind kind;
  const char* detail;
  LinkState state;
  bool up;
  std::set<Address> ipv4;
};

TEST(HostInterfaces, ListsEveryLinkWithItsKindStateAndAddresses) {
  const auto listing = ListHostInterfaces();
  ASSERT_TRUE(listing) << listing.call << ": " << listing.error;
  const std::vector<Expected> expected = {
      {"lo", InterfaceKind::kLoopback, "", LinkState::kUp, true, {{0x7F000001, 0xFF000000, 0, ""}}},
      // Its peer is down: on, without a link. The two addresses given
      // without a broadcast address report none.
      {"pelv0",
       InterfaceKind::kVirtual,
       "veth",
       LinkState::kNoCarrier,
       true,
       {{0xC6120501, 0xFFFFFF00, 0, ""},
        {0xC6120532, 0xFFFFFF00, 0, ""},
        {0xC6120601, 0xFFFFFF00, 0xC61206FF, "pelv0:1"}}},
      {"pelv1", InterfaceKind::kVirtual, "veth", LinkState::kDown, false, {}},
      {"pelw0",
       InterfaceKind::kVirtual,
       "veth",
       LinkState::kUp,
       true,
       {{0xC6120801, 0xFFFFFF00, 0, ""}}},
      {"pelbr0", InterfaceKind::kBridge, "bridge", LinkState::kDown, false, {}},
      {"peltun0", InterfaceKind::kTunnel, "tun", LinkState::kDown, false, {}},
      {"peltap0", InterfaceKind::kVirtual, "tap", LinkState::kDown, false, {}},
  };
  for (const Expected& want : expected) {
    SCOPED_TRACE(want.name);
    const HostInterface* host = Find(*listing, want.name);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(InterfaceKindName(host->kind), std::string(InterfaceKindName(want.kind)));
    EXPECT_EQ(host->kindDetail, want.detail);
    EXPECT_EQ(LinkStateName(host->state), std::string(LinkStateName(want.state)));
    EXPECT_EQ(host->up, want.up);
    EXPECT_EQ(AddressesOf(*host), want.ipv4);
    EXPECT_NE(host->index, 0u);
  }
  EXPECT_TRUE(Find(*listing, "lo")->loopback);
  EXPECT_TRUE(Find(*listing, "pelv0")->broadcastCapable);
  EXPECT_TRUE(Find(*listing, "peltun0")->pointToPoint);
}

// The search's lists are made from the same reading; the directed broadcast
// of the two addresses in one network is that network's, once.
TEST(HostInterfaces, TheSearchsListsAreTheListings) {
  std::multiset<std::pair<std::string, std::uint32_t>> broadcasts;
  for (const Ipv4Interface& link : ListIpv4Interfaces()) {
    if (link.name.rfind("pelv0", 0) == 0) broadcasts.emplace(link.name, DirectedBroadcast(link));
  }
  EXPECT_EQ(broadcasts,
            (std::multiset<std::pair<std::string, std::uint32_t>>{
                {"pelv0", 0xC61205FF}, {"pelv0", 0xC61205FF}, {"pelv0:1", 0xC61206FF}}));
  const auto names = ListInterfaceNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"lo", "pelv0", "pelv1", "pelw0", "pelw1", "pelbr0", "peltun0",
                                   "peltap0"}));
  EXPECT_TRUE(CanListInterfaces());
}

TEST(HostInterfaces, RoutesAsTheKernelWould) {
  // The private namespace's broadcast route: the plain search stays on lo.
  const auto plain = RouteTo(0xFFFFFFFF);
  ASSERT_TRUE(plain) << plain.call << ": " << plain.error;
  EXPECT_EQ(*plain, (Route{Find(*ListHostInterfaces(), "lo")->index, "lo", 0x7F000001, 0}));
  const auto directed = RouteTo(0xC61208FF);
  ASSERT_TRUE(directed) << directed.error;
  EXPECT_EQ(directed->interfaceName, "pelw0");
  EXPECT_EQ(directed->source, 0xC6120801u);
  // No link and no default route reaches it.
  const auto nowhere = RouteTo(0xC613C801);  // 198.19.200.1
  ASSERT_FALSE(nowhere);
  EXPECT_STREQ(nowhere.call, "RTM_GETROUTE");
  EXPECT_EQ(nowhere.error, "Network is unreachable");
}

}  // namespace
}  // namespace pelinor
