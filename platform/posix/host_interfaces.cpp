/*
 * Lists the host's network interfaces with their IPv4 addresses and finds the route to a
 * destination, both through the netlink routing socket. For the list, links and addresses are
 * fetched in two dumps and joined by interface index. What sysfs adds about a link only helps to
 * tell its kind, so a link sysfs can't describe is still listed.
 */
#include "platform/host_interfaces.h"

#include <net/if.h>

#include "platform/interface_kind.h"
#include "platform/posix/netlink_route.h"
#include "platform/posix/sysfs_link.h"

namespace pelinor {

namespace {

// IFF_RUNNING is the kernel's "up with a link" (its operational state up, or
// unknown for links that never say, as loopback).
LinkState StateOf(unsigned flags) {
  // Checked before IFF_RUNNING, so an interface that is switched off is kDown and not kNoCarrier.
  if ((flags & IFF_UP) == 0) return LinkState::kDown;
  return (flags & IFF_RUNNING) != 0 ? LinkState::kUp : LinkState::kNoCarrier;
}

KindReading KindOf(const posix::NetlinkLink& link) {
  LinuxLinkFacts facts;
  facts.name = link.name;
  facts.hardwareType = link.hardwareType;
  facts.loopback = (link.flags & IFF_LOOPBACK) != 0;
  facts.pointToPoint = (link.flags & IFF_POINTOPOINT) != 0;
  facts.linkKind = link.kind;
  // When this reading is absent, the four facts below keep their defaults and the kind is judged
  // from the netlink data alone.
  if (const auto sysfs =
          posix::ReadSysfsLink("/sys", link.name, link.index, link.hardwareAddress)) {
    facts.devType = sysfs->devType;
    facts.wireless = sysfs->wireless;
    facts.tunFlags = sysfs->tunFlags;
    facts.virtualDevice = sysfs->virtualDevice;
  }
  return KindOfLinuxLink(facts);
}

// The routing socket answers every process; it fails only where the system
// forbids it (a sandbox).
Failure Unreadable(const Failure& why) {
  // Puts the call and the system's words into one message, but keeps code and call so that callers
  // can still test them.
  return {"the routing socket cannot be read (" + std::string(why.call) + "): " + why.error,
          why.code, why.call};
}

}  // namespace

Result<std::vector<HostInterface>> ListHostInterfaces() {
  using Listing = Result<std::vector<HostInterface>>;
  const auto links = posix::DumpLinks();
  if (!links) return Listing::Fail(Unreadable(links.Why()));
  // If this second dump fails, the whole listing fails, so interfaces are never shown as if they
  // had no addresses.
  const auto addresses = posix::DumpIpv4Addresses();
  if (!addresses) return Listing::Fail(Unreadable(addresses.Why()));
  std::vector<HostInterface> found;
  for (const posix::NetlinkLink& link : *links) {
    HostInterface host;
    host.name = link.name;
    host.index = link.index;
    host.state = StateOf(link.flags);
    host.up = (link.flags & IFF_UP) != 0;
    host.loopback = (link.flags & IFF_LOOPBACK) != 0;
    host.broadcastCapable = (link.flags & IFF_BROADCAST) != 0;
    host.pointToPoint = (link.flags & IFF_POINTOPOINT) != 0;
    const KindReading kind = KindOf(link);
    host.kind = kind.kind;
    host.kindDetail = kind.detail;
    for (const posix::NetlinkAddress& address : *addresses) {
      // Both dumps carry the index. An address whose link wasn't in the first dump, because it
      // appeared in between, matches nothing and is left out.
      if (address.index != link.index) continue;
      InterfaceAddress ipv4;
      ipv4.address = address.local;
      ipv4.netMask = NetMaskOfPrefix(address.prefixLength);
      // Only an address given with a broadcast address has one; the kernel
      // then says so, and says nothing otherwise.
      if (host.broadcastCapable) ipv4.broadcast = address.broadcast.value_or(0);
      // An address may carry a label of its own, such as "eth0:1" on eth0; one equal to the link's
      // name says nothing new.
      if (address.label != link.name) ipv4.label = address.label;
      host.ipv4.push_back(std::move(ipv4));
    }
    found.push_back(std::move(host));
  }
  return Listing::Ok(std::move(found));
}

Result<Route> RouteTo(std::uint32_t destination) {
  const auto found = posix::GetIpv4Route(destination);
  if (!found) return Result<Route>::Fail(found.Why());
  Route route;
  route.interfaceIndex = found->outputIndex;
  route.source = found->source;
  route.gateway = found->gateway;
  char name[IF_NAMESIZE] = {};
  // Index 0 stands for no interface. The name also stays empty if the interface has vanished since
  // the route was read; the route is still returned.
  if (route.interfaceIndex != 0 && if_indextoname(route.interfaceIndex, name) != nullptr) {
    route.interfaceName = name;
  }
  return Result<Route>::Ok(std::move(route));
}

}  // namespace pelinor
