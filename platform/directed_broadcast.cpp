#include "platform/interfaces.h"

namespace pelinor {

std::uint32_t DirectedBroadcast(const Ipv4Interface& link) {
  if (link.broadcast != 0) return link.broadcast;
  return link.address | ~link.netMask;
}

}  // namespace pelinor
