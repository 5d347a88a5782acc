/*
 * Checks how a network link is classified, using made-up facts in place of real interfaces, so it
 * needs no particular machine and covers Linux and Windows rules in one run. Two tables drive most
 * of it: each row holds the inputs and the expected kind with its detail text, and a parameterized
 * test passes them to the classifying function for that system. The remaining tests pin the
 * printed names and the way a host listing is flattened into one entry per address. No state is
 * shared between cases.
 */
#include "platform/interface_kind.h"

#include <gtest/gtest.h>

namespace pelinor {
namespace {

using Kind = InterfaceKind;

// One row: the facts go in, the kind and its detail must come out. The name becomes part of the
// test's name.
struct LinuxKindCase {
  const char* name;
  LinuxLinkFacts facts;
  KindReading expected;
};

class LinuxKindTest : public ::testing::TestWithParam<LinuxKindCase> {};

TEST_P(LinuxKindTest, TellsTheKindFromWhatTheSystemSays) {
  EXPECT_EQ(KindOfLinuxLink(GetParam().facts), GetParam().expected);
}

// The hardware type alone settles little: enp3s0, docker0 and veth0 all carry kEther, yet are
// expected to be a card, a bridge and a virtual link.
constexpr unsigned kEther = 1;
constexpr unsigned kNone = 0xFFFE;

// Sets the three facts most rows need and leaves the others at their defaults, as when the system
// said nothing about them.
LinuxLinkFacts Facts(const char* name, unsigned type, std::string kind = "") {
  LinuxLinkFacts facts;
  facts.name = name;
  facts.hardwareType = type;
  facts.linkKind = std::move(kind);
  return facts;
}
// Takes the facts by value, changes that copy and returns it, so a row can set one more fact
// inside the table's expression.
template <typename Change>
LinuxLinkFacts With(LinuxLinkFacts facts, Change change) {
  change(facts);
  return facts;
}

// The link kind outranks the hardware type, but is not always enough. Kind "tun" covers two
// devices: with kNone it is a tunnel, with kEther a virtual "tap". A vlan or bond stays Ethernet,
// keeping its kind as detail. Without a kind, names such as vmnet8 decide, or the hardware type,
// as 778 does for gre1. Types that fit nothing are unknown, still with the kind as detail. Later
// rows leave the kind empty and let the device type, tun flags or virtual flag decide: 0x1002
// gives tap, 0x1001 tun. Row names must be unique, of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Links, LinuxKindTest,
    ::testing::Values(
        // What the routing socket says alone (the namespace's own /sys not mounted).
        LinuxKindCase{"loopback",
                      With(Facts("lo", 772), [](auto& f) { f.loopback = true; }),
                      {Kind::kLoopback, ""}},
        LinuxKindCase{"network_card", Facts("enp3s0", kEther), {Kind::kEthernet, ""}},
        LinuxKindCase{"veth", Facts("veth0", kEther, "veth"), {Kind::kVirtual, "veth"}},
        LinuxKindCase{"macvlan", Facts("mv0", kEther, "macvlan"), {Kind::kVirtual, "macvlan"}},
        LinuxKindCase{
            "docker_bridge", Facts("docker0", kEther, "bridge"), {Kind::kBridge, "bridge"}},
        LinuxKindCase{"openvswitch",
                      Facts("ovs-system", kEther, "openvswitch"),
                      {Kind::kBridge, "openvswitch"}},
        LinuxKindCase{"wireguard", Facts("wg0", kNone, "wireguard"), {Kind::kTunnel, "wireguard"}},
        LinuxKindCase{"tun_by_type", Facts("tun0", kNone, "tun"), {Kind::kTunnel, "tun"}},
        LinuxKindCase{"tap_by_type", Facts("tap0", kEther, "tun"), {Kind::kVirtual, "tap"}},
        LinuxKindCase{"vxlan", Facts("vxlan7", kEther, "vxlan"), {Kind::kTunnel, "vxlan"}},
        LinuxKindCase{"gre_by_hardware", Facts("gre1", 778), {Kind::kTunnel, ""}},
        LinuxKindCase{"ppp_by_hardware", Facts("ppp0", 512), {Kind::kTunnel, ""}},
        LinuxKindCase{"point_to_point_without_header",
                      With(Facts("x0", kNone), [](auto& f) { f.pointToPoint = true; }),
                      {Kind::kTunnel, ""}},
        LinuxKindCase{"vlan_on_a_card", Facts("eth0.7", kEther, "vlan"), {Kind::kEthernet, "vlan"}},
        LinuxKindCase{"bond", Facts("bond0", kEther, "bond"), {Kind::kEthernet, "bond"}},
        LinuxKindCase{"vmware_host_adapter", Facts("vmnet8", kEther), {Kind::kVirtual, "VMware"}},
        LinuxKindCase{
            "virtualbox_host_adapter", Facts("vboxnet0", kEther), {Kind::kVirtual, "VirtualBox"}},
        LinuxKindCase{"infiniband", Facts("ib0", 32), {Kind::kUnknown, ""}},
        LinuxKindCase{"can_bus_with_a_kind", Facts("vcan0", 280, "vcan"), {Kind::kUnknown, "vcan"}},
        // And what /sys adds.
        LinuxKindCase{"wifi_by_its_folder",
                      With(Facts("wlp2s0", kEther), [](auto& f) { f.wireless = true; }),
                      {Kind::kWifi, ""}},
        LinuxKindCase{"wifi_by_devtype",
                      With(Facts("wlan0", kEther), [](auto& f) { f.devType = "wlan"; }),
                      {Kind::kWifi, ""}},
        LinuxKindCase{"wifi_monitor_mode", Facts("mon0", 803), {Kind::kWifi, ""}},
        LinuxKindCase{"bridge_by_devtype",
                      With(Facts("br0", kEther), [](auto& f) { f.devType = "bridge"; }),
                      {Kind::kBridge, "bridge"}},
        LinuxKindCase{"tap_by_flags",
                      With(Facts("tap1", kEther), [](auto& f) { f.tunFlags = 0x1002; }),
                      {Kind::kVirtual, "tap"}},
        LinuxKindCase{"tun_by_flags",
                      With(Facts("tun1", kNone), [](auto& f) { f.tunFlags = 0x1001; }),
                      {Kind::kTunnel, "tun"}},
        LinuxKindCase{"software_without_a_kind",
                      With(Facts("odd0", kEther), [](auto& f) { f.virtualDevice = true; }),
                      {Kind::kVirtual, ""}}),
    [](const ::testing::TestParamInfo<LinuxKindCase>& row) { return row.param.name; });

// The inputs are the numeric interface type and two texts, because the type by itself is often too
// coarse.
struct WindowsKindCase {
  const char* name;
  unsigned ifType;
  const char* description;
  const char* friendlyName;
  KindReading expected;
};

class WindowsKindTest : public ::testing::TestWithParam<WindowsKindCase> {};

// Both texts are handed over in every row, so a word in one of them can override what the type
// suggests.
TEST_P(WindowsKindTest, TellsTheKindFromTheTypeAndTheNames) {
  const WindowsKindCase& row = GetParam();
  EXPECT_EQ(KindOfWindowsAdapter(row.ifType, row.description, row.friendlyName), row.expected);
}

// Type 6 alone means Ethernet, but the texts can turn it into a tunnel or a virtual adapter.
// Tunnel words must win over the general word "Virtual", which one tunnel's description also
// contains. An empty description is allowed: "vEthernet (WSL)" is recognized by the friendly name
// alone. A loopback adapter of type 6 is virtual; the loopback kind is expected for type 24. Type
// 53 falls back to virtual without detail when no text is known. A type with no rule, such as 144,
// is unknown and reports its number as "IfType 144".
INSTANTIATE_TEST_SUITE_P(
    Adapters, WindowsKindTest,
    ::testing::Values(
        WindowsKindCase{"loopback",
                        24,
                        "Software Loopback Interface 1",
                        "Loopback Pseudo-Interface 1",
                        {Kind::kLoopback, ""}},
        WindowsKindCase{"ethernet",
                        6,
                        "Intel(R) Ethernet Connection I219-LM",
                        "Ethernet",
                        {Kind::kEthernet, ""}},
        WindowsKindCase{"usb_ethernet",
                        6,
                        "Realtek USB GbE Family Controller",
                        "Ethernet 2",
                        {Kind::kEthernet, ""}},
        WindowsKindCase{"wifi", 71, "Intel(R) Wi-Fi 6 AX201 160MHz", "Wi-Fi", {Kind::kWifi, ""}},
        WindowsKindCase{"teredo",
                        131,
                        "Teredo Tunneling Pseudo-Interface",
                        "Teredo",
                        {Kind::kTunnel, "tunnel"}},
        WindowsKindCase{
            "dial_up_vpn", 23, "WAN Miniport (L2TP)", "Office VPN", {Kind::kTunnel, "PPP"}},
        WindowsKindCase{"openvpn_tap",
                        6,
                        "TAP-Windows Adapter V9",
                        "Ethernet 3",
                        {Kind::kTunnel, "TAP-Windows"}},
        WindowsKindCase{"wireguard", 53, "WireGuard Tunnel", "wg0", {Kind::kTunnel, "WireGuard"}},
        WindowsKindCase{"anyconnect",
                        6,
                        "Cisco AnyConnect Secure Mobility Client Virtual Miniport Adapter",
                        "Ethernet 4",
                        {Kind::kTunnel, "AnyConnect"}},
        WindowsKindCase{"hyper_v_switch",
                        6,
                        "Hyper-V Virtual Ethernet Adapter",
                        "vEthernet (Default Switch)",
                        {Kind::kVirtual, "Hyper-V"}},
        WindowsKindCase{"virtualbox",
                        6,
                        "VirtualBox Host-Only Ethernet Adapter",
                        "Ethernet 5",
                        {Kind::kVirtual, "VirtualBox"}},
        WindowsKindCase{"vmware",
                        6,
                        "VMware Virtual Ethernet Adapter for VMnet8",
                        "VMware Network Adapter VMnet8",
                        {Kind::kVirtual, "VMware"}},
        WindowsKindCase{"npcap_loopback",
                        6,
                        "Npcap Loopback Adapter",
                        "Npcap Loopback Adapter",
                        {Kind::kVirtual, "Loopback"}},
        WindowsKindCase{
            "hyper_v_by_its_name", 6, "", "vEthernet (WSL)", {Kind::kVirtual, "Hyper-V"}},
        WindowsKindCase{"other_virtual_type",
                        53,
                        "Some Adapter",
                        "Local Area Connection* 9",
                        {Kind::kVirtual, ""}},
        WindowsKindCase{"mobile_broadband",
                        243,
                        "Generic Mobile Broadband Adapter",
                        "Cellular",
                        {Kind::kUnknown, "mobile broadband"}},
        WindowsKindCase{
            "firewire", 144, "1394 Net Adapter", "Ethernet 6", {Kind::kUnknown, "IfType 144"}}),
    [](const ::testing::TestParamInfo<WindowsKindCase>& row) { return row.param.name; });

TEST(InterfaceNames, AreOneWordEach) {
  EXPECT_STREQ(InterfaceKindName(Kind::kWifi), "wifi");
  EXPECT_STREQ(InterfaceKindName(Kind::kVirtual), "virtual");
  // The hyphen keeps this state a single word.
  EXPECT_STREQ(LinkStateName(LinkState::kNoCarrier), "no-carrier");
}

// What the search reads is the listing flattened: an alias keeps its own label.
TEST(Ipv4InterfacesOf, FlattensOneEntryPerAddress) {
  // Two links cover both ends: one with two addresses, the second of them an alias, and one with
  // no address at all.
  HostInterface card;
  card.name = "eth1";
  card.up = true;
  card.broadcastCapable = true;
  // The first address has neither label nor broadcast, so its entry has to borrow the link's name;
  // the second brings both.
  card.ipv4 = {{0xC6120701, 0xFFFFFF00, 0, ""}, {0xC6120801, 0xFFFFFF00, 0xC61208FF, "eth1:1"}};
  HostInterface bare;
  bare.name = "wg0";
  const auto flat = Ipv4InterfacesOf({card, bare});
  // Two entries, both from eth1: a link without addresses adds nothing to the flattened list.
  ASSERT_EQ(flat.size(), 2u);
  EXPECT_EQ(flat[0].name, "eth1");
  EXPECT_EQ(flat[1].name, "eth1:1");
  EXPECT_EQ(flat[1].broadcast, 0xC61208FFu);
  // These flags belong to the link, so they must be carried over to the alias entry as well.
  EXPECT_TRUE(flat[1].up && flat[1].broadcastCapable && !flat[1].loopback);
  // Names are listed per link, not per address: eth1 appears once, its alias is left out, and wg0
  // is there although it has no address.
  EXPECT_EQ(InterfaceNamesOf({card, bare}), (std::vector<std::string>{"eth1", "wg0"}));
}

}  // namespace
}  // namespace pelinor
