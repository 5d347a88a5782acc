#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host_interfaces.h"

namespace pelinor {

// A kind, and what told it (see HostInterface::kindDetail).
struct KindReading {
  InterfaceKind kind = InterfaceKind::kUnknown;
  std::string detail;

  friend bool operator==(const KindReading&, const KindReading&) = default;
};

// What Linux tells of a link without privileges.
struct LinuxLinkFacts {
  std::string name;
  unsigned hardwareType = 0;  // ARPHRD_*, as /sys/class/net/NAME/type
  bool loopback = false;      // IFF_LOOPBACK
  bool pointToPoint = false;  // IFF_POINTOPOINT
  std::string linkKind;       // the driver's kind as `ip -d link` shows it: "veth", "bridge"
  std::string devType;        // DEVTYPE= of /sys/class/net/NAME/uevent: "wlan", "bridge", "vlan"
  bool wireless = false;      // /sys/class/net/NAME/wireless or phy80211 is there
  std::optional<unsigned> tunFlags = std::nullopt;  // /sys/class/net/NAME/tun_flags
  bool virtualDevice = false;  // under /sys/devices/virtual: no hardware behind it
};

KindReading KindOfLinuxLink(const LinuxLinkFacts& facts);

// From the adapter's IfType (IANA ifType numbers, as GetAdaptersAddresses
// gives them) and the names it shows, where they name a virtual adapter or
// a VPN's.
KindReading KindOfWindowsAdapter(unsigned ifType, std::string_view description,
                                 std::string_view friendlyName);

}  // namespace pelinor
