#pragma once

#include <memory>

#include "platform/datagram_endpoint.h"

namespace pelinor {

// The real UDP endpoint of this operating system (not yet created).
std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint();

}  // namespace pelinor
