#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

// The kernel's routing socket, asked the three things the host listing
// needs. It answers for this process's network namespace, whatever /sys
// shows, and without privileges.
namespace pelinor::posix {

struct NetlinkLink {
  std::uint32_t index = 0;
  std::string name;
  unsigned hardwareType = 0;  // ARPHRD_*
  unsigned flags = 0;         // IFF_*
  std::string kind;           // IFLA_INFO_KIND: "veth", "bridge", "tun"...
  std::vector<std::uint8_t> hardwareAddress;
};

struct NetlinkAddress {
  std::uint32_t index = 0;
  unsigned prefixLength = 0;
  std::uint32_t local = 0;  // host order
  std::optional<std::uint32_t> broadcast;
  std::string label;
};

struct NetlinkRoute {
  std::uint32_t outputIndex = 0;
  std::uint32_t source = 0;   // RTA_PREFSRC; 0 when not given
  std::uint32_t gateway = 0;  // 0 when on the link
};

Result<std::vector<NetlinkLink>> DumpLinks();
Result<std::vector<NetlinkAddress>> DumpIpv4Addresses();
// What `ip route get` asks: the route the kernel would take to destination (host order).
Result<NetlinkRoute> GetIpv4Route(std::uint32_t destination);

}  // namespace pelinor::posix
