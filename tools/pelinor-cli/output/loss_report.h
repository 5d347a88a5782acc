#pragma once

#include <cstddef>
#include <ostream>

#include "platform/datagram_endpoint.h"

namespace pelinor::cli {

// The system's accounting of one reply in a socket's receive buffer.
inline constexpr long long kBufferBytesPerReply = 832;
// The receive buffer asked for when `boards` replies are expected at once:
// the usual one, or more for more boards (up to a /16 of them).
int ReceiveBufferFor(std::size_t boards);

// What a run saw, for the remedy of its losses: the datagrams it took in,
// whether it ran with --fast, and its --expect count (0: none).
struct RunFigures {
  std::size_t taken = 0;
  bool fast = false;
  int expect = 0;
};

// At the end of a command: how many datagrams never reached the exchange and
// what would have kept them in this run, on the error stream. Nothing when
// none was lost.
void ReportLosses(const DatagramLosses& losses, int receiveBuffer, const RunFigures& run,
                  std::ostream& err);

}  // namespace pelinor::cli
