// The host listing and routes as the kernel gives them, against the links
// host_network.sh made.
#include "platform/host_interfaces.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

#include "platform/firewall.h"
#include "platform/posix/fixed_command.h"

namespace pelinor {
namespace {

// The pointer leads into the caller's vector, so it holds only as long as that vector does. Null
// means no link has the name.
const HostInterface* Find(const std::vector<HostInterface>& listing, const std::string& name) {
  const auto found = std::find_if(listing.begin(), listing.end(),
                                  [&](const HostInterface& host) { return host.name == name; });
  return found == listing.end() ? nullptr : &*found;
}

using Address = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::string>;

// A set makes the comparison independent of the order in which addresses are listed. All four
// fields take part, so the same address under another label is a different entry.
std::set<Address> AddressesOf(const HostInterface& host) {
  std::set<Address> addresses;
  for (const InterfaceAddress& a : host.ipv4) {
    addresses.emplace(a.address, a.netMask, a.broadcast, a.label);
  }
  return addresses;
}

// The addresses are compared whole: an empty set demands that the link has none, it does not mean
// they are ignored.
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
  ASSERT_TRUE(listing) << listing.Call() << ": " << listing.Error();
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
  // Links are looked up by name, so their order does not matter and one outside the table, such as
  // pelw1, is not compared here; the next test checks the full set of names.
  for (const Expected& want : expected) {
    SCOPED_TRACE(want.name);
    const HostInterface* host = Find(*listing, want.name);
    // Ends the test at a missing link, because the lines below, and the three after the loop,
    // dereference what Find returns.
    ASSERT_NE(host, nullptr);
    // Names instead of enum values, so a failure prints words; the std::string on one side makes
    // this compare text and not two pointers.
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
    // Matches names that begin with pelv0, which takes in the alias pelv0:1. The first two
    // addresses have no broadcast of their own, so theirs follows from the mask: 0xC6120501 with
    // the bits outside 0xFFFFFF00 set is 0xC61205FF.
    if (link.name.rfind("pelv0", 0) == 0) broadcasts.emplace(link.name, DirectedBroadcast(link));
  }
  EXPECT_EQ(broadcasts,
            (std::multiset<std::pair<std::string, std::uint32_t>>{
                {"pelv0", 0xC61205FF}, {"pelv0", 0xC61205FF}, {"pelv0:1", 0xC61206FF}}));
  const auto names = ListInterfaceNames();
  // This comparison is exact: a link added to the namespace by the setup script must be added here
  // too.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"lo", "pelv0", "pelv1", "pelw0", "pelw1", "pelbr0", "peltun0",
                                   "peltap0"}));
  EXPECT_TRUE(CanListInterfaces());
}

TEST(HostInterfaces, RoutesAsTheKernelWould) {
  // The private namespace's broadcast route: the plain search stays on lo.
  const auto plain = RouteTo(0xFFFFFFFF);
  ASSERT_TRUE(plain) << plain.Call() << ": " << plain.Error();
  // The kernel hands out the index, so it is looked up and not written down. The temporary listing
  // lives until the end of this statement, long enough for the index to be read from it.
  EXPECT_EQ(*plain, (Route{Find(*ListHostInterfaces(), "lo")->index, "lo", 0x7F000001, 0}));
  const auto directed = RouteTo(0xC61208FF);
  ASSERT_TRUE(directed) << directed.Error();
  EXPECT_EQ(directed->interfaceName, "pelw0");
  EXPECT_EQ(directed->source, 0xC6120801u);
  // No link and no default route reaches it.
  const auto nowhere = RouteTo(0xC613C801);  // 198.19.200.1
  ASSERT_FALSE(nowhere);
  EXPECT_STREQ(nowhere.Call(), "RTM_GETROUTE");
  EXPECT_EQ(nowhere.Error(), "Network is unreachable");
}

// What this namespace's packet filter shows, read and left as it was: both
// listings accounted for, each with what became of it.
TEST(HostFirewall, ReadsThePacketFilterAndSaysHowFarItCould) {
  // Runs with and without privileges, so it checks the shape of the reading and that reasons are
  // given, but expects no particular verdict.
  const FirewallReading reading = ReadFirewall();
  ASSERT_TRUE(reading.packetFilter);
  EXPECT_FALSE(reading.windowsFirewall);
  const LinuxPacketFilter& filter = *reading.packetFilter;
  // The order is fixed, nft first and iptables second; the tests below rely on index 0 being nft.
  ASSERT_EQ(filter.rulesets.size(), 2u);
  EXPECT_NE(filter.rulesets[0].command.find("nft list ruleset"), std::string::npos);
  EXPECT_NE(filter.rulesets[1].command.find("iptables -S"), std::string::npos);
  for (const RulesetReading& ruleset : filter.rulesets) {
    std::printf("  %s: %s, %s: %s\n", ruleset.command.c_str(), RulesAccessName(ruleset.access),
                ReplyVerdictName(ruleset.verdict.verdict), ruleset.verdict.reason.c_str());
    EXPECT_FALSE(ruleset.verdict.reason.empty());
  }
  std::printf("  verdict: %s: %s\n", ReplyVerdictName(filter.verdict.verdict),
              filter.verdict.reason.c_str());
  EXPECT_FALSE(filter.verdict.reason.empty());
  // A search's own port, when chosen, is read the same way.
  EXPECT_EQ(ReadFirewall(40000).packetFilter->rulesets.size(), 2u);
}

// Only the presence of the variable counts: set to 0, it still means unprivileged.
bool Unprivileged() {
  return std::getenv("PELINOR_TEST_UNPRIVILEGED") != nullptr;
}

// A failed ASSERT returns from this helper only: the calling test is marked as failed but carries
// on with its next line.
void Nft(const std::vector<std::string>& args) {
  const auto ran = posix::RunFixedCommand("/usr/sbin/nft", args, std::chrono::seconds(5));
  ASSERT_TRUE(ran) << ran.Error();
  ASSERT_EQ(ran->exitStatus, 0) << ran->err;
}

// The rules of this namespace as the real nft prints them.
TEST(HostFirewall, ReadsTheRulesThisTestSets) {
  if (access("/usr/sbin/nft", X_OK) != 0) GTEST_SKIP() << "nft is not installed";
  if (Unprivileged()) GTEST_SKIP() << "setting rules needs privileges";
  // Removes all tables in the namespace, so that the verdict below can come only from the rules
  // added here.
  Nft({"flush", "ruleset"});
  Nft({"add", "table", "inet", "pelinor"});
  Nft({"add", "chain", "inet", "pelinor", "input",
       "{ type filter hook input priority 0; policy drop; }"});
  // This rule does not rescue the replies: the verdict expected below is still a drop by the
  // chain's policy.
  Nft({"add", "rule", "inet", "pelinor", "input", "ct", "state", "established,related", "accept"});
  Nft({"add", "rule", "inet", "pelinor", "input", "udp", "dport", "9999", "accept"});
  // Held by value, since the reading it comes from is a temporary and the variable is filled again
  // after the next rule.
  auto filter = *ReadFirewall().packetFilter;
  EXPECT_EQ(filter.rulesets[0].access, RulesAccess::kRead);
  EXPECT_EQ(filter.verdict, (RulesVerdict{ReplyVerdict::kDropped,
                                          "policy drop of chain input (table inet pelinor)"}));
  // Answers sent to a port chosen for them pass.
  EXPECT_EQ(ReadFirewall(9999).packetFilter->verdict.verdict, ReplyVerdict::kLetThrough);
  // Matches the source port instead, so replies sent from 9999 pass whatever port they go to.
  // Unlike add, insert puts the rule at the head of the chain.
  Nft({"insert", "rule", "inet", "pelinor", "input", "udp", "sport", "9999", "accept"});
  filter = *ReadFirewall().packetFilter;
  EXPECT_EQ(filter.verdict.verdict, ReplyVerdict::kLetThrough) << filter.verdict.reason;
  Nft({"flush", "ruleset"});
}

// The counterpart of the test above: the environment variable decides which of the two runs and
// which is skipped.
TEST(HostFirewall, SaysTheRulesCannotBeReadWithoutPrivileges) {
  if (access("/usr/sbin/nft", X_OK) != 0) GTEST_SKIP() << "nft is not installed";
  if (!Unprivileged()) GTEST_SKIP() << "run with privileges";
  const auto filter = *ReadFirewall().packetFilter;
  EXPECT_EQ(filter.rulesets[0].access, RulesAccess::kNeedsPrivileges);
  // Unreadable rules must give an unknown verdict, not a pass, and the reason has to say why.
  EXPECT_EQ(filter.verdict.verdict, ReplyVerdict::kUnknown);
  EXPECT_NE(filter.verdict.reason.find("cannot be read without privileges"), std::string::npos)
      << filter.verdict.reason;
}

}  // namespace
}  // namespace pelinor
