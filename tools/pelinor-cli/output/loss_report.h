#pragma once

#include <ostream>

#include "platform/datagram_endpoint.h"

namespace pelinor::cli {

// At the end of a command: how many datagrams never reached the exchange and
// what would keep them, on the error stream. Nothing when none was lost.
void ReportLosses(const DatagramLosses& losses, int receiveBuffer, bool fast, std::ostream& err);

}  // namespace pelinor::cli
