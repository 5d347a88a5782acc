#pragma once

#include <string>
#include <vector>

#include "platform/interfaces.h"

namespace pelinor {

// The stand-in boards answer whoever asks. On a host with a network besides
// loopback that is every colleague's search on it, so they start there only
// when the command line says that is meant.
struct NetworkCheck {
  bool refused = false;
  std::string message;  // what to tell the user; empty when there is nothing to say
};

NetworkCheck CheckNetworks(const std::vector<Ipv4Interface>& interfaces, bool onNetwork);

}  // namespace pelinor
