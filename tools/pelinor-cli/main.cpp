#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/socket_startup.h"
#include "platform/system_services.h"
#include "platform/udp_endpoint.h"
#include "tools/pelinor-cli/arguments/cli_app.h"
#include "tools/pelinor-cli/output/fd_output.h"
#include "tools/pelinor-cli/output/loss_report.h"

namespace {

std::optional<pelinor::cli::TerminalEncoding> TerminalOf(int fd) {
  if (isatty(fd) == 0) return std::nullopt;
  return pelinor::cli::EnvironmentTerminalEncoding();
}

// PELINOR_RECEIVE_BUFFER=BYTES makes the socket ask for that buffer the way
// an unprivileged process does (capped at net.core.rmem_max), so that a
// privileged run can show what a stock system loses.
bool ReadEndpointOptions(pelinor::UdpEndpointOptions& options, std::ostream& err) {
  const char* text = std::getenv("PELINOR_RECEIVE_BUFFER");
  if (text == nullptr) return true;
  const std::string_view value(text);
  int bytes = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bytes);
  if (value.empty() || error != std::errc{} || end != value.data() + value.size() || bytes <= 0) {
    err << "pelinor-cli: PELINOR_RECEIVE_BUFFER=\"" << value
        << "\": must be a number of bytes above 0\n";
    err.flush();
    return false;
  }
  options.receiveBuffer = bytes;
  options.forceReceiveBuffer = false;
  return true;
}

// A burst of replies grows the board table and the log while it is taken
// in. Heap pages filled before the socket is made, and kept by the heap when freed, let that
// growth meet no first-touch faults mid-burst (for about 2,000 replies):
// blocks below a megabyte come from the heap rather than fresh mappings,
// and the heap is not trimmed below that. The kernel fills the pages in one
// call, cheaper than a fault each.
void WarmHeap() {
  static bool warmed = false;
  if (warmed) return;
  warmed = true;
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  constexpr std::size_t kWarm = 3 * kMegabyte / 4;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMegabyte));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMegabyte));
  auto* block = static_cast<char*>(std::malloc(kWarm));
  if (block == nullptr) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const auto start = (at + page - 1) & ~(page - 1);
  if (madvise(reinterpret_cast<void*>(start), (at + kWarm - start) & ~(page - 1),
              MADV_POPULATE_WRITE) != 0) {
    std::memset(block, 0, kWarm);
  }
  std::free(block);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is then a failed write that the command ends on, with the
  // status a shell would report for SIGPIPE, instead of a death mid-line.
  std::signal(SIGPIPE, SIG_IGN);
  pelinor::cli::FdOutputStream out(STDOUT_FILENO);
  pelinor::cli::FdOutputStream err(STDERR_FILENO);
  pelinor::UdpEndpointOptions options;
  if (!ReadEndpointOptions(options, err)) return pelinor::cli::kExitUsage;
  pelinor::SocketStartup sockets;
  pelinor::OsSystemServices system;
  pelinor::cli::SteadyTickClock clock;
  pelinor::cli::CliEnvironment env{[&options](std::size_t expectedBoards) {
                                     WarmHeap();  // only a command that talks to boards
                                     pelinor::UdpEndpointOptions asked = options;
                                     // A buffer given in the environment is kept as it is.
                                     if (asked.receiveBuffer == 0) {
                                       asked.receiveBuffer =
                                           pelinor::cli::ReceiveBufferFor(expectedBoards);
                                     }
                                     return pelinor::MakeUdpEndpoint(asked);
                                   },
                                   pelinor::cli::ReadInterfaceInventory,
                                   system,
                                   clock,
                                   out,
                                   err,
                                   TerminalOf(STDOUT_FILENO),
                                   TerminalOf(STDERR_FILENO)};
  return pelinor::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), env);
}
