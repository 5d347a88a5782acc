#pragma once

#include <cstdint>
#include <memory>

#include "platform/datagram_endpoint.h"
#include "platform/receive_queue.h"

namespace pelinor {

// Big enough for a burst of replies from a large bench, at about 832 bytes of
// kernel accounting per 187-byte reply.
inline constexpr int kWantedReceiveBuffer = 4096 * 832;

struct UdpEndpointOptions {
  // Bytes of receive buffer to ask for; 0: as much as a large burst needs.
  int receiveBuffer = 0;
  // Ask past net.core.rmem_max where the process may. Off, the request is
  // the one an unprivileged process makes, capped at that limit.
  bool forceReceiveBuffer = true;
  ReceiveQueueLimits queue;
  // The local UDP port to bind, so that a firewall rule can name it; 0: one
  // the system chooses.
  std::uint16_t localPort = 0;
};

// The real UDP endpoint of this operating system (not yet created).
std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint(const UdpEndpointOptions& options);
inline std::unique_ptr<DatagramEndpoint> MakeUdpEndpoint() {
  return MakeUdpEndpoint({});
}

}  // namespace pelinor
