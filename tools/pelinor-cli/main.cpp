#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/socket_startup.h"
#include "platform/system_services.h"
#include "platform/udp_endpoint.h"
#include "tools/pelinor-cli/cli_app.h"
#include "tools/pelinor-cli/fd_output.h"

namespace {

std::optional<pelinor::cli::TerminalEncoding> TerminalOf(int fd) {
  if (isatty(fd) == 0) return std::nullopt;
  return pelinor::cli::EnvironmentTerminalEncoding();
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe is then a failed write that the command ends on, with the
  // status a shell would report for SIGPIPE, instead of a death mid-line.
  std::signal(SIGPIPE, SIG_IGN);
  pelinor::cli::FdOutputStream out(STDOUT_FILENO);
  pelinor::cli::FdOutputStream err(STDERR_FILENO);
  pelinor::SocketStartup sockets;
  pelinor::OsSystemServices system;
  pelinor::cli::SteadyTickClock clock;
  pelinor::cli::CliEnvironment env{pelinor::MakeUdpEndpoint,
                                   pelinor::cli::ReadInterfaceInventory,
                                   system,
                                   clock,
                                   out,
                                   err,
                                   TerminalOf(STDOUT_FILENO),
                                   TerminalOf(STDERR_FILENO)};
  return pelinor::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), env);
}
