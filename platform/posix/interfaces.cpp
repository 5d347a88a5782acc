#include "platform/interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace pelinor {

namespace {

std::uint32_t HostOrder(const sockaddr* address) {
  if (address == nullptr || address->sa_family != AF_INET) return 0;
  return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

// getifaddrs is part of the C library.
Status CanListInterfaces() {
  return Done();
}

std::vector<Ipv4Interface> ListIpv4Interfaces() {
  std::vector<Ipv4Interface> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    Ipv4Interface link;
    link.name = entry->ifa_name;
    link.address = HostOrder(entry->ifa_addr);
    link.netMask = HostOrder(entry->ifa_netmask);
    link.up = (entry->ifa_flags & IFF_UP) != 0;
    link.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    link.broadcastCapable = (entry->ifa_flags & IFF_BROADCAST) != 0;
    // ifa_broadaddr shares its slot with the point-to-point peer address, so
    // it means a broadcast address only when the flag says so. For an
    // address given without a broadcast address the C library fills the slot
    // with the address itself, which is no broadcast at all.
    if (link.broadcastCapable) link.broadcast = HostOrder(entry->ifa_broadaddr);
    if (link.broadcast == link.address) link.broadcast = 0;
    found.push_back(std::move(link));
  }
  freeifaddrs(list);
  return found;
}

std::vector<std::string> ListInterfaceNames() {
  std::vector<std::string> names;
  struct if_nameindex* list = if_nameindex();
  if (list == nullptr) return names;
  for (const struct if_nameindex* entry = list; entry->if_index != 0; ++entry) {
    names.emplace_back(entry->if_name);
  }
  if_freenameindex(list);
  return names;
}

}  // namespace pelinor
