// A Windows program that holds a UDP port until told to let go, for the
// check that Wine's sockets stay inside the private namespace.
//
//   bind_probe.exe PORT READY-FILE DONE-FILE
// binds 0.0.0.0:PORT, writes READY-FILE, and waits (30 s at most) until
// DONE-FILE exists.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/socket_startup.h"
#include "platform/udp_socket.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: bind_probe PORT READY-FILE DONE-FILE\n", stderr);
    return 2;
  }
  pelinor::SocketStartup startup;
  if (!startup.Succeeded()) return 1;
  pelinor::UdpSocket socket;
  const auto port = static_cast<std::uint16_t>(std::atoi(argv[1]));
  if (const pelinor::Status opened = socket.Open({pelinor::kAnyAddress, port}); !opened) {
    std::fprintf(stderr, "bind_probe: %s failed: %s\n", opened.Call(), opened.Error().c_str());
    return 1;
  }
  std::ofstream(argv[2]) << "bound\n";
  for (int i = 0; i < 600 && !std::filesystem::exists(argv[3]); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}
