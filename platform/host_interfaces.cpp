/*
 * Holds the parts of the interface listing that need no system call: words for the enums,
 * prefix-to-mask arithmetic, and the flattening of a listing into the simpler lists. All of it
 * works on its arguments alone.
 */
#include "platform/host_interfaces.h"

namespace pelinor {

const char* InterfaceKindName(InterfaceKind kind) {
  switch (kind) {
    case InterfaceKind::kLoopback:
      return "loopback";
    case InterfaceKind::kEthernet:
      return "ethernet";
    case InterfaceKind::kWifi:
      return "wifi";
    case InterfaceKind::kTunnel:
      return "tunnel";
    case InterfaceKind::kBridge:
      return "bridge";
    case InterfaceKind::kVirtual:
      return "virtual";
    case InterfaceKind::kUnknown:
      break;
  }
  return "unknown";
}

const char* LinkStateName(LinkState state) {
  switch (state) {
    case LinkState::kUp:
      return "up";
    case LinkState::kNoCarrier:
      return "no-carrier";
    case LinkState::kDown:
      return "down";
    case LinkState::kUnknown:
      break;
  }
  return "unknown";
}

// Both ends are settled first, because shifting a 32-bit value by 32 is undefined and 32 -
// prefixLength would wrap above 32. For 24: 1 << 8 is 256, less one is 0xFF, inverted is
// 0xFFFFFF00.
std::uint32_t NetMaskOfPrefix(unsigned prefixLength) {
  if (prefixLength == 0) return 0;
  if (prefixLength >= 32) return 0xFFFFFFFFu;
  return ~((std::uint32_t{1} << (32 - prefixLength)) - 1);
}

// Makes one entry per address, so an interface without IPv4 yields none, and one with two
// addresses yields two that share its flags.
std::vector<Ipv4Interface> Ipv4InterfacesOf(const std::vector<HostInterface>& interfaces) {
  std::vector<Ipv4Interface> flat;
  for (const HostInterface& host : interfaces) {
    for (const InterfaceAddress& address : host.ipv4) {
      Ipv4Interface link;
      link.name = address.label.empty() ? host.name : address.label;
      link.address = address.address;
      link.netMask = address.netMask;
      link.broadcast = address.broadcast;
      link.up = host.up;
      link.loopback = host.loopback;
      link.broadcastCapable = host.broadcastCapable;
      flat.push_back(std::move(link));
    }
  }
  return flat;
}

std::vector<std::string> InterfaceNamesOf(const std::vector<HostInterface>& interfaces) {
  std::vector<std::string> names;
  for (const HostInterface& host : interfaces) names.push_back(host.name);
  return names;
}

}  // namespace pelinor
