#include "tools/pelinor-cli/arguments/broadcast_targets.h"

#include <gtest/gtest.h>

namespace pelinor::testing {
namespace {

using cli::BroadcastTarget;

// lo as Linux reports it (no broadcast flag), a LAN-like interface with two
// addresses (one without a reported broadcast address), a point-to-point
// link, an interface that is down, two with two addresses in one network
// given without a broadcast address (as the C library reported them on
// Linux, the address itself, and as Windows does, none), and one without IPv4.
cli::InterfaceInventory Inventory() {
  return {{
              {"lo", 0x7F000001, 0xFF000000, 0, true, true, false},
              {"veth0", 0xC6120001, 0xFFFFFF00, 0xC61200FF, true, false, true},
              {"veth0", 0xC6130001, 0xFFFF0000, 0, true, false, true},
              {"tun0", 0xC6120101, 0xFFFFFFFF, 0, true, false, false},
              {"veth1", 0xC6120201, 0xFFFFFF00, 0xC61202FF, false, false, true},
              {"veth2", 0xC6120701, 0xFFFFFF00, 0xC6120701, true, false, true},
              {"veth2", 0xC6120732, 0xFFFFFF00, 0xC6120732, true, false, true},
              {"Ethernet 2", 0xC6120801, 0xFFFFFF00, 0, true, false, true},
              {"Ethernet 2", 0xC6120809, 0xFFFFFF00, 0, true, false, true},
          },
          {"lo", "veth0", "tun0", "veth1", "veth2", "Ethernet 2", "wg0"}};
}

struct TargetCase {
  const char* name;
  std::vector<std::string> interfaces;
  bool all;
  std::vector<BroadcastTarget> expected;
};

class ChooseTargetsTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ChooseTargetsTest, GivesTheDirectedBroadcastAddresses) {
  const auto targets = cli::ChooseTargets(GetParam().interfaces, GetParam().all, Inventory());
  ASSERT_TRUE(targets) << targets.Error();
  EXPECT_EQ(*targets, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ChooseTargetsTest,
    ::testing::Values(
        TargetCase{"none_means_the_limited_broadcast", {}, false, {{"", 0xFFFFFFFF}}},
        TargetCase{"loopback_host_bits_set", {"lo"}, false, {{"lo", 0x7FFFFFFF}}},
        TargetCase{"every_address_of_the_interface",
                   {"veth0"},
                   false,
                   {{"veth0", 0xC61200FF}, {"veth0", 0xC613FFFF}}},
        TargetCase{"named_twice_sent_once", {"lo", "lo"}, false, {{"lo", 0x7FFFFFFF}}},
        TargetCase{"own_address_reported_as_broadcast", {"veth2"}, false, {{"veth2", 0xC61207FF}}},
        TargetCase{"no_broadcast_reported", {"Ethernet 2"}, false, {{"Ethernet 2", 0xC61208FF}}},
        TargetCase{"all_skips_down_and_point_to_point",
                   {},
                   true,
                   {{"lo", 0x7FFFFFFF},
                    {"veth0", 0xC61200FF},
                    {"veth0", 0xC613FFFF},
                    {"veth2", 0xC61207FF},
                    {"Ethernet 2", 0xC61208FF}}},
        TargetCase{"all_and_a_down_one_by_name",
                   {"veth1"},
                   true,
                   {{"lo", 0x7FFFFFFF},
                    {"veth0", 0xC61200FF},
                    {"veth0", 0xC613FFFF},
                    {"veth2", 0xC61207FF},
                    {"Ethernet 2", 0xC61208FF},
                    {"veth1", 0xC61202FF}}}),
    [](const ::testing::TestParamInfo<TargetCase>& row) { return row.param.name; });

TEST(ChooseTargets, UnknownOrIpv4LessInterfaceListsWhatThereIs) {
  const std::string list =
      "interfaces: lo (127.0.0.1), veth0 (198.18.0.1), tun0 (198.18.1.1), veth1 (198.18.2.1), "
      "veth2 (198.18.7.1), Ethernet 2 (198.18.8.1), wg0 (no IPv4)";
  const auto unknown = cli::ChooseTargets({"eth7"}, false, Inventory());
  EXPECT_FALSE(unknown);
  EXPECT_EQ(unknown.Error(), "--interface \"eth7\": there is no interface of that name; " + list);
  const auto noIpv4 = cli::ChooseTargets({"wg0"}, false, Inventory());
  EXPECT_FALSE(noIpv4);
  EXPECT_EQ(noIpv4.Error(), "--interface \"wg0\": this interface has no IPv4 address; " + list);
}

// A system that cannot list its interfaces says why, rather than "none".
TEST(ChooseTargets, SaysWhyNoInterfaceCouldBeListed) {
  cli::InterfaceInventory unreadable;
  unreadable.failure = "iphlpapi.dll cannot be loaded from the system folder: not found";
  const auto all = cli::ChooseTargets({}, true, unreadable);
  EXPECT_FALSE(all);
  EXPECT_EQ(all.Error(), "--all-interfaces: no IPv4 interface is up; interfaces: none (" +
                             unreadable.failure + ")");
  EXPECT_EQ(cli::ChooseTargets({"lo"}, false, unreadable).Error(),
            "--interface \"lo\": there is no interface of that name; interfaces: none (" +
                unreadable.failure + ")");
}

TEST(DescribeTargets, NamesInterfaceAndAddress) {
  EXPECT_EQ(cli::DescribeTargets({{"lo", 0x7FFFFFFF}, {"veth0", 0xC61200FF}}),
            "lo (127.255.255.255), veth0 (198.18.0.255)");
  EXPECT_EQ(cli::DescribeTargets({{"", 0xFFFFFFFF}}), "255.255.255.255");
}

}  // namespace
}  // namespace pelinor::testing
