#include <iostream>
#include <string>
#include <vector>

#include "platform/socket_startup.h"
#include "platform/system_services.h"
#include "platform/udp_endpoint.h"
#include "tools/pelinor-cli/cli_app.h"

int main(int argc, char** argv) {
  pelinor::SocketStartup sockets;
  pelinor::OsSystemServices system;
  pelinor::cli::SteadyTickClock clock;
  pelinor::cli::CliEnvironment env{pelinor::MakeUdpEndpoint,
                                   pelinor::cli::ReadInterfaceInventory,
                                   system,
                                   clock,
                                   std::cout,
                                   std::cerr,
                                   &std::chrono::system_clock::now,
                                   nullptr};
  return pelinor::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), env);
}
