/*
 * Opens and closes one IPv4 datagram socket, and records success only if the system granted it.
 */
#include "platform/socket_startup.h"

#include <sys/socket.h>
#include <unistd.h>

namespace pelinor {

SocketStartup::SocketStartup() {
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return;
  close(probe);
  succeeded_ = true;
}

SocketStartup::~SocketStartup() = default;

}  // namespace pelinor
