#include "platform/interfaces.h"

#include "platform/host_interfaces.h"

namespace pelinor {

// The flat lists are the host listing's, so that a search and a look at the
// host never see two readings of the system.
Status CanListInterfaces() {
  const auto listing = ListHostInterfaces();
  return listing ? Done() : Status::Fail(listing.Why());
}

std::vector<Ipv4Interface> ListIpv4Interfaces() {
  const auto listing = ListHostInterfaces();
  return listing ? Ipv4InterfacesOf(*listing) : std::vector<Ipv4Interface>{};
}

std::vector<std::string> ListInterfaceNames() {
  const auto listing = ListHostInterfaces();
  return listing ? InterfaceNamesOf(*listing) : std::vector<std::string>{};
}

}  // namespace pelinor
