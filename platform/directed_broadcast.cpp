#include "platform/interfaces.h"

namespace pelinor {

namespace {

// A broadcast address the system reports is used only when it is another
// address of the interface's own network; anything else (the address
// itself, a stale value from elsewhere) would send the request where no
// board of that network hears it.
bool IsBroadcastOfItsNetwork(const Ipv4Interface& link) {
  return link.broadcast != 0 && link.broadcast != link.address &&
         (link.broadcast & link.netMask) == (link.address & link.netMask);
}

}  // namespace

std::uint32_t DirectedBroadcast(const Ipv4Interface& link) {
  if (IsBroadcastOfItsNetwork(link)) return link.broadcast;
  return link.address | ~link.netMask;
}

}  // namespace pelinor
