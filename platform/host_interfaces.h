#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "platform/result.h"

namespace pelinor {

// What kind of link an interface is, as far as the system tells it.
enum class InterfaceKind {
  kUnknown,
  kLoopback,
  kEthernet,
  kWifi,
  kTunnel,   // a tunnel or a VPN: WireGuard, a TUN device, GRE, PPP, Teredo, TAP-Windows
  kBridge,   // a software bridge: br0, docker0, virbr0
  kVirtual,  // a virtual adapter: veth, TAP, Hyper-V, VirtualBox and VMware adapters
};

// "unknown", "loopback", "ethernet", "wifi", "tunnel", "bridge", "virtual":
// one word each, for JSON and for tests.
const char* InterfaceKindName(InterfaceKind kind);

enum class LinkState {
  kUp,         // switched on, with a link
  kNoCarrier,  // switched on, without a link: a cable out, Wi-Fi not joined, a veth's peer down
  kDown,       // switched off
  kUnknown,
};

// "up", "no-carrier", "down", "unknown".
const char* LinkStateName(LinkState state);

// One IPv4 address of an interface, in host order.
struct InterfaceAddress {
  std::uint32_t address = 0;
  std::uint32_t netMask = 0;
  std::uint32_t broadcast = 0;  // as the system reports it; 0 when it reports none
  // Linux only: the address's own label when it differs from the interface's
  // name (an alias, "eth0:1"); empty otherwise.
  std::string label = {};

  friend bool operator==(const InterfaceAddress&, const InterfaceAddress&) = default;
};

// One network interface of this host.
struct HostInterface {
  std::string name;         // as --interface takes it: the Linux name, Windows' FriendlyName
  std::string description;  // Windows: the adapter's description; empty on Linux
  std::uint32_t index = 0;  // the system's interface index
  LinkState state = LinkState::kUnknown;
  // What a search counts as up: on Linux switched on (IFF_UP), on Windows
  // operational (OperStatus up), the only state Windows tells.
  bool up = false;
  bool loopback = false;
  bool broadcastCapable = false;
  bool pointToPoint = false;
  InterfaceKind kind = InterfaceKind::kUnknown;
  // What told the kind, when more than the kind itself: the Linux driver's
  // kind ("veth", "bridge", "tun", "tap", "wireguard", "vlan"), or the word of
  // a Windows adapter's description ("Hyper-V", "VirtualBox", "TAP-Windows").
  std::string kindDetail;
  std::vector<InterfaceAddress> ipv4;  // empty for an interface without IPv4
};

// Every interface of this host, down ones and those without IPv4 too, in
// the order the system lists them; the failure says why none could be read.
Result<std::vector<HostInterface>> ListHostInterfaces();

// The net mask of a prefix length as the systems report it (32 and more: all ones).
std::uint32_t NetMaskOfPrefix(unsigned prefixLength);

// The flat lists of interfaces.h, made from the listing.
std::vector<Ipv4Interface> Ipv4InterfacesOf(const std::vector<HostInterface>& interfaces);
std::vector<std::string> InterfaceNamesOf(const std::vector<HostInterface>& interfaces);

// Where the system would send a datagram to a destination.
struct Route {
  std::uint32_t interfaceIndex = 0;
  std::string interfaceName;  // as in ListHostInterfaces; empty when it is not there
  std::uint32_t source = 0;   // the local address it leaves from; 0 when the system does not say
  std::uint32_t gateway = 0;  // 0: on the link itself

  friend bool operator==(const Route&, const Route&) = default;
};

// The route the system would take to destination (host order), from its
// routing table; kLimitedBroadcast gives the interface a plain search
// leaves by. Fails when there is none ("Network is unreachable") or the
// table cannot be asked.
Result<Route> RouteTo(std::uint32_t destination);

}  // namespace pelinor
