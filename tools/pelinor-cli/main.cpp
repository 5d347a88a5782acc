#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/dll_search.h"
#include "platform/firewall.h"
#include "platform/host_interfaces.h"
#include "platform/socket_startup.h"
#include "platform/system_services.h"
#include "platform/udp_endpoint.h"
#include "tools/pelinor-cli/cli_app.h"
#include "tools/pelinor-cli/output/fd_output.h"
#include "tools/pelinor-cli/output/printer.h"

namespace {

std::optional<pelinor::cli::TerminalEncoding> TerminalOf(int fd) {
  if (!pelinor::IsTerminal(fd)) return std::nullopt;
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

// A double click in Explorer gives the program a console of its own, which
// would close with the usage message before anyone could read it.
constexpr const char* kExplorerNote =
    R"(pelinor-cli finds VARKEL-26 boards on the local network and sets their IP
address and net mask. It is a command-line program: it runs in a command
prompt, not by a double click.

Open a command prompt in this folder (in Explorer, type cmd in the address
bar and press Enter), then type for example

  pelinor-cli search
  pelinor-cli --help

Press any key to close this window.
)";

int ExplainToExplorer(std::ostream& out) {
  out << kExplorerNote;
  out.flush();
  pelinor::WaitForKey();
  return pelinor::cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  pelinor::RestrictDllSearch();
  // A closed pipe is then a failed write that the command ends on, with the
  // status a shell would report for SIGPIPE, instead of a death mid-line.
  pelinor::KeepRunningOnClosedPipes();
  // The bytes as written, as on Linux: --raw's "\r\n" stays itself, and the
  // log's "\n" gets no "\r" put before it.
  pelinor::UseBinaryOutput(pelinor::kStandardOutput);
  pelinor::UseBinaryOutput(pelinor::kStandardError);
  const std::vector<std::string> args = pelinor::CommandLineArguments(argc, argv);
  pelinor::cli::FdOutputStream out(pelinor::kStandardOutput);
  pelinor::cli::FdOutputStream err(pelinor::kStandardError);
  if (args.empty() && pelinor::ConsoleClosesOnExit()) return ExplainToExplorer(out);
  pelinor::UdpEndpointOptions options;
  if (!ReadEndpointOptions(options, err)) return pelinor::cli::kExitUsage;
  pelinor::SocketStartup sockets;
  pelinor::OsSystemServices system;
  pelinor::cli::SteadyTickClock clock;
  pelinor::cli::CliEnvironment env{
      [&options](const pelinor::cli::EndpointSettings& wanted) {
        pelinor::UdpEndpointOptions asked = options;
        // A buffer given in the environment is kept as it is.
        if (asked.receiveBuffer == 0) {
          asked.receiveBuffer = pelinor::cli::ReceiveBufferFor(wanted.expectedBoards);
        }
        // A search that expects a few boards touches
        // storage for those alone.
        if (wanted.expectedBoards > 0) {
          asked.queue.warm = std::min(asked.queue.warm, wanted.expectedBoards);
        }
        asked.localPort = wanted.localPort;
        return pelinor::MakeUdpEndpoint(asked);
      },
      pelinor::cli::ReadInterfaceInventory,
      system,
      clock,
      out,
      err,
      TerminalOf(pelinor::kStandardOutput),
      TerminalOf(pelinor::kStandardError)};
  env.readFirewall = [](std::optional<std::uint16_t> localPort) {
    return pelinor::ReadFirewall(localPort);
  };
  env.routeTo = pelinor::RouteTo;
  return pelinor::cli::RunCli(args, env);
}
