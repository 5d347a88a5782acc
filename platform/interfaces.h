#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"

namespace pelinor {

// One IPv4 address of a network interface. Addresses are in host order.
struct Ipv4Interface {
  std::string name;
  std::uint32_t address = 0;
  std::uint32_t netMask = 0;
  std::uint32_t broadcast = 0;  // as the system reports it; 0 when it reports none
  bool up = false;
  bool loopback = false;
  bool broadcastCapable = false;
};

// Every IPv4 address of every interface, in the order the system lists them;
// an interface with two addresses appears twice.
std::vector<Ipv4Interface> ListIpv4Interfaces();

// The names of all interfaces, with or without an IPv4 address.
std::vector<std::string> ListInterfaceNames();

// Why the two lists above are empty whatever the system has (on Windows, its
// IP helper library could not be loaded from the system folder); done when
// they can be read.
Status CanListInterfaces();

// Where a broadcast meant for this interface's network goes: the broadcast
// address the system reports when it is one of that network's, else the
// interface address with all host bits set. Two addresses of one network
// give one address.
std::uint32_t DirectedBroadcast(const Ipv4Interface& link);

}  // namespace pelinor
