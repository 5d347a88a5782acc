#include "tools/pelinor-cli/output/loss_report.h"

#include <algorithm>

#include "platform/udp_endpoint.h"

namespace pelinor::cli {

int ReceiveBufferFor(std::size_t boards) {
  constexpr std::size_t kMostBoards = std::size_t{1} << 16;
  const long long wanted =
      static_cast<long long>(std::min(boards, kMostBoards)) * kBufferBytesPerReply;
  return static_cast<int>(std::max<long long>(kWantedReceiveBuffer, wanted));
}

void ReportLosses(const DatagramLosses& losses, int receiveBuffer, const RunFigures& run,
                  std::ostream& err) {
  if (losses.Total() == 0) return;
  err << "pelinor-cli: " << losses.Total() << " datagrams were lost before they could be read (";
  if (losses.systemKnown) {
    err << losses.system << " dropped by the system";
  } else {
    err << "those the system dropped cannot be known on Windows";
  }
  if (receiveBuffer > 0) err << ", whose receive buffer holds " << receiveBuffer << " bytes";
  err << "; " << losses.queue << " past the program's own queue).\n";
  // The system drops only what arrives faster than it is read into a full
  // buffer: a larger buffer is the remedy, one that holds what this run
  // brought. The queue fills only while ticks take one datagram each.
  if (losses.system > 0) {
    const std::size_t brought = run.taken + static_cast<std::size_t>(losses.Total());
    const int needed = ReceiveBufferFor(brought);
    if (run.fast && static_cast<std::size_t>(run.expect) < brought) {
      err << "pelinor-cli: give --expect " << brought << " (the datagrams this run brought), "
          << "so that the socket asks for a buffer of " << needed << " bytes.\n";
    }
    err << "pelinor-cli: raise net.core.rmem_max to at least " << needed
        << " (sysctl -w net.core.rmem_max=" << needed
        << ") or run with CAP_NET_ADMIN, so that the socket gets a larger buffer.\n";
  }
  if (losses.queue > 0 && !run.fast) {
    err << "pelinor-cli: use --fast, so that every waiting datagram is taken on each tick.\n";
  }
}

}  // namespace pelinor::cli
