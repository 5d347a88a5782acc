/*
 * Supplies the host name and a sleep from the system; a negative sleep counts as zero.
 */
#include "platform/system_services.h"

#include "platform/win32/winsock.h"
#include "protocol/datagram.h"

namespace pelinor {

std::optional<std::string> OsSystemServices::HostName() {
  char name[kHostNameSpace] = {};
  if (gethostname(name, sizeof name) != 0) return std::nullopt;
  // Keeps the string terminated even if the name fills the buffer.
  name[sizeof name - 1] = '\0';
  return std::string(name);
}

void OsSystemServices::Sleep(int milliseconds) {
  ::Sleep(milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
}

}  // namespace pelinor
