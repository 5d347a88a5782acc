/*
 * Sorts a network interface into a kind from facts already gathered, and keeps the word that
 * settled it as the detail. Linux links and Windows adapters each have their own function, and
 * both are ordered lists of tests where the first match wins. Specific evidence comes before the
 * general Ethernet type, which many software devices also report, so moving a test can change the
 * answer for existing interfaces.
 */
#include "platform/interface_kind.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pelinor {

namespace {

// Linux's hardware types (linux/if_arp.h) and TUN flag (linux/if_tun.h),
// named here so that this file builds on every system.
constexpr unsigned kArphrdEther = 1;
constexpr unsigned kArphrdPpp = 512;
constexpr unsigned kArphrdTunnel = 768;
constexpr unsigned kArphrdTunnel6 = 769;
constexpr unsigned kArphrdLoopback = 772;
constexpr unsigned kArphrdSit = 776;
constexpr unsigned kArphrdIpGre = 778;
constexpr unsigned kArphrdIeee80211 = 801;
constexpr unsigned kArphrdIeee80211Radiotap = 803;
constexpr unsigned kArphrdIp6Gre = 823;
constexpr unsigned kArphrdNone = 0xFFFE;
constexpr unsigned kTunFlagTap = 0x0002;

// Windows' IfType values (ipifcons.h).
constexpr unsigned kIfTypeEthernet = 6;
constexpr unsigned kIfTypePpp = 23;
constexpr unsigned kIfTypeSoftwareLoopback = 24;
constexpr unsigned kIfTypePropVirtual = 53;
constexpr unsigned kIfTypeIeee80211 = 71;
constexpr unsigned kIfTypeGigabitEthernet = 117;
constexpr unsigned kIfTypeTunnel = 131;
constexpr unsigned kIfTypeL2Vlan = 135;
constexpr unsigned kIfTypeWwanPp = 243;
constexpr unsigned kIfTypeWwanPp2 = 244;

// Compares whole strings and minds case, as the drivers' kinds are fixed lower-case words.
template <std::size_t N>
bool OneOf(std::string_view value, const std::array<std::string_view, N>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The Linux drivers that carry IP inside something else.
constexpr std::array<std::string_view, 22> kTunnelKinds = {
    "wireguard", "gre",    "gretap", "ip6gre",  "ip6gretap", "erspan",  "ip6erspan", "ipip",
    "sit",       "ip6tnl", "vti",    "vti6",    "xfrm",      "vxlan",   "geneve",    "bareudp",
    "gtp",       "amt",    "ppp",    "l2tpeth", "ovpn",      "ovpn-dco"};
// Those that stand for an Ethernet link below them.
constexpr std::array<std::string_view, 4> kEthernetKinds = {"vlan", "bond", "team", "macsec"};
constexpr std::array<std::string_view, 2> kBridgeKinds = {"bridge", "openvswitch"};

// kArphrdNone is left out because it says too little alone; the caller also asks for a
// point-to-point link.
bool TunnelHardware(unsigned type) {
  return type == kArphrdPpp || type == kArphrdTunnel || type == kArphrdTunnel6 ||
         type == kArphrdSit || type == kArphrdIpGre || type == kArphrdIp6Gre;
}

// substr stops at the end of a shorter text, which then simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte in an
// adapter's name can be.
bool ContainsNoCase(std::string_view text, std::string_view word) {
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// Words in an adapter's description that name a VPN's adapter, then a
// virtual one, tried in this order.
constexpr std::array<std::string_view, 15> kVpnWords = {
    "TAP-Windows", "TAP-Win32", "OpenVPN",   "WireGuard",     "Wintun",
    "AnyConnect",  "Fortinet",  "PANGP",     "GlobalProtect", "Pulse Secure",
    "Juniper",     "SonicWall", "Tailscale", "ZeroTier",      "VPN"};
constexpr std::array<std::string_view, 6> kVirtualWords = {"Hyper-V", "VirtualBox", "VMware",
                                                           "Docker",  "Loopback",   "Virtual"};

// The order of the list decides, not the position in the text: "OpenVPN" stands before "VPN", so
// an OpenVPN adapter keeps the more telling word. The result has the list's spelling, and is empty
// when no word is found.
template <std::size_t N>
std::string_view WordIn(std::string_view text, const std::array<std::string_view, N>& words) {
  for (std::string_view word : words) {
    if (ContainsNoCase(text, word)) return word;
  }
  return {};
}

}  // namespace

KindReading KindOfLinuxLink(const LinuxLinkFacts& facts) {
  const std::string& kind = facts.linkKind;
  if (facts.loopback || facts.hardwareType == kArphrdLoopback)
    return {InterfaceKind::kLoopback, ""};
  // Has to come before the Ethernet test, since Wi-Fi interfaces commonly report hardware type 1
  // like a cable. The range takes in 801 to 803.
  if (facts.wireless || facts.devType == "wlan" ||
      (facts.hardwareType >= kArphrdIeee80211 && facts.hardwareType <= kArphrdIeee80211Radiotap)) {
    return {InterfaceKind::kWifi, ""};
  }
  if (OneOf(kind, kBridgeKinds)) return {InterfaceKind::kBridge, kind};
  if (facts.devType == "bridge") return {InterfaceKind::kBridge, "bridge"};
  // The flags alone are enough when the driver's kind is missing. Flags of 0x1002 have the TAP bit
  // and give "tap", 0x1001 gives "tun"; without flags, an Ethernet hardware type means TAP.
  if (kind == "tun" || facts.tunFlags) {
    // One driver makes both: TUN carries IP packets (a VPN's), TAP Ethernet frames (a VM's).
    const bool tap =
        facts.tunFlags ? (*facts.tunFlags & kTunFlagTap) != 0 : facts.hardwareType == kArphrdEther;
    return tap ? KindReading{InterfaceKind::kVirtual, "tap"}
               : KindReading{InterfaceKind::kTunnel, "tun"};
  }
  // Tested before the hardware type, because some of these, such as gretap and vxlan, carry
  // Ethernet frames and would otherwise end as merely virtual.
  if (OneOf(kind, kTunnelKinds)) return {InterfaceKind::kTunnel, kind};
  if (facts.devType == "wireguard") return {InterfaceKind::kTunnel, "wireguard"};
  if (OneOf(kind, kEthernetKinds)) return {InterfaceKind::kEthernet, kind};
  if (facts.devType == "vlan" || facts.devType == "bond") {
    return {InterfaceKind::kEthernet, facts.devType};
  }
  // Catches tunnels that named neither a known kind nor a device type; the detail may then be
  // empty.
  if (TunnelHardware(facts.hardwareType) ||
      (facts.hardwareType == kArphrdNone && facts.pointToPoint)) {
    return {InterfaceKind::kTunnel, kind};
  }
  // The host-side adapters of VMware and VirtualBox, which have no kind.
  if (StartsWith(facts.name, "vmnet")) return {InterfaceKind::kVirtual, "VMware"};
  // The name is tested before the Ethernet type, which could tell only virtual from physical, not
  // whose adapter it is.
  if (StartsWith(facts.name, "vboxnet")) return {InterfaceKind::kVirtual, "VirtualBox"};
  if (facts.hardwareType == kArphrdEther) {
    // A driver's kind (veth, macvlan, dummy...) or a device without
    // hardware is made by software.
    if (!kind.empty() || facts.virtualDevice) return {InterfaceKind::kVirtual, kind};
    return {InterfaceKind::kEthernet, ""};
  }
  // Keeps the driver's kind, if there was one, so the reader still sees what was not recognised.
  return {InterfaceKind::kUnknown, kind};
}

// The first switch settles the types that speak for themselves. The names come next, because
// virtual and VPN adapters often claim to be plain Ethernet: type 6 with "Hyper-V Virtual Ethernet
// Adapter" gives virtual, "Hyper-V". The second switch uses the type only when no name helped.
KindReading KindOfWindowsAdapter(unsigned ifType, std::string_view description,
                                 std::string_view friendlyName) {
  switch (ifType) {
    case kIfTypeSoftwareLoopback:
      return {InterfaceKind::kLoopback, ""};
    case kIfTypeIeee80211:
      return {InterfaceKind::kWifi, ""};
    case kIfTypeTunnel:
      return {InterfaceKind::kTunnel, "tunnel"};
    case kIfTypePpp:
      return {InterfaceKind::kTunnel, "PPP"};
    case kIfTypeWwanPp:
    case kIfTypeWwanPp2:
      return {InterfaceKind::kUnknown, "mobile broadband"};
    default:
      break;
  }
  // VPN words go first, as a VPN's adapter may also call itself virtual: a description with both
  // "Fortinet" and "Virtual" is a tunnel.
  if (const std::string_view vpn = WordIn(description, kVpnWords); !vpn.empty()) {
    return {InterfaceKind::kTunnel, std::string(vpn)};
  }
  // A description with "Loopback" gives a virtual adapter, not kLoopback, which is left to the
  // system's own loopback type.
  if (const std::string_view word = WordIn(description, kVirtualWords); !word.empty()) {
    return {InterfaceKind::kVirtual, std::string(word)};
  }
  // Hyper-V's switches on the host: "vEthernet (Default Switch)", "vEthernet (WSL)".
  if (StartsWith(friendlyName, "vEthernet")) return {InterfaceKind::kVirtual, "Hyper-V"};
  switch (ifType) {
    case kIfTypePropVirtual:
      return {InterfaceKind::kVirtual, ""};
    case kIfTypeEthernet:
    case kIfTypeGigabitEthernet:
    case kIfTypeL2Vlan:
      return {InterfaceKind::kEthernet, ""};
    default:
      // Leaves the number in the detail, such as "IfType 1", so that an unlisted type can still be
      // looked up.
      return {InterfaceKind::kUnknown, "IfType " + std::to_string(ifType)};
  }
}

}  // namespace pelinor
