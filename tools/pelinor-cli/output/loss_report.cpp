#include "tools/pelinor-cli/output/loss_report.h"

#include "platform/udp_endpoint.h"

namespace pelinor::cli {

void ReportLosses(const DatagramLosses& losses, int receiveBuffer, bool fast, std::ostream& err) {
  if (losses.Total() == 0) return;
  err << "pelinor-cli: " << losses.Total() << " datagrams were lost before they could be read ("
      << losses.system << " dropped by the system";
  if (receiveBuffer > 0) err << ", whose receive buffer holds " << receiveBuffer << " bytes";
  err << "; " << losses.queue << " past the program's own queue).\n";
  // The system drops only what arrives faster than it is read into a full
  // buffer: a larger buffer is the remedy. The queue fills only while ticks
  // take one datagram each.
  if (losses.system > 0) {
    err << "pelinor-cli: raise net.core.rmem_max to at least " << kWantedReceiveBuffer
        << " (sysctl -w net.core.rmem_max=" << kWantedReceiveBuffer
        << ") or run with CAP_NET_ADMIN, so that the socket gets a larger buffer.\n";
  }
  if (losses.queue > 0 && !fast) {
    err << "pelinor-cli: use --fast, so that every waiting datagram is taken on each tick.\n";
  }
}

}  // namespace pelinor::cli
