#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/socket_startup.h"
#include "platform/system_services.h"
#include "platform/udp_endpoint.h"
#include "tools/pelinor-cli/cli_app.h"

namespace {

// PELINOR_RECEIVE_BUFFER=BYTES makes the socket ask for that buffer the way
// an unprivileged process does (capped at net.core.rmem_max), so that a
// privileged run can show what a stock system loses.
bool ReadEndpointOptions(pelinor::UdpEndpointOptions& options) {
  const char* text = std::getenv("PELINOR_RECEIVE_BUFFER");
  if (text == nullptr) return true;
  const std::string_view value(text);
  int bytes = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bytes);
  if (value.empty() || error != std::errc{} || end != value.data() + value.size() || bytes <= 0) {
    std::cerr << "pelinor-cli: PELINOR_RECEIVE_BUFFER=\"" << value
              << "\": must be a number of bytes above 0\n";
    return false;
  }
  options.receiveBuffer = bytes;
  options.forceReceiveBuffer = false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  pelinor::UdpEndpointOptions options;
  if (!ReadEndpointOptions(options)) return pelinor::cli::kExitUsage;
  pelinor::SocketStartup sockets;
  pelinor::OsSystemServices system;
  pelinor::cli::SteadyTickClock clock;
  pelinor::cli::CliEnvironment env{[&options] { return pelinor::MakeUdpEndpoint(options); },
                                   pelinor::cli::ReadInterfaceInventory,
                                   system,
                                   clock,
                                   std::cout,
                                   std::cerr};
  return pelinor::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), env);
}
