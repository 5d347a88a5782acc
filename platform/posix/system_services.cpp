#include "platform/system_services.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "protocol/datagram.h"

namespace pelinor {

std::optional<std::string> OsSystemServices::HostName() {
  char name[kHostNameSpace] = {};
  if (gethostname(name, sizeof name) != 0) return std::nullopt;
  name[sizeof name - 1] = '\0';  // a name that filled the space may be unterminated
  return std::string(name);
}

void OsSystemServices::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace pelinor
