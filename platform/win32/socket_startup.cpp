/*
 * Starts Winsock for the lifetime of a SocketStartup and cleans up only if the start succeeded.
 */
#include "platform/socket_startup.h"

#include "platform/win32/winsock_startup.h"

namespace pelinor {

namespace win32 {

bool StartWinsock11(WsaStartupCall startup, WsaCleanupCall cleanup) {
  WSADATA data{};
  if (startup(kWinsockVersion, &data) != 0) return false;
  if (data.wVersion == kWinsockVersion) return true;
  // The startup itself succeeded, so it must be balanced before refusing the version.
  cleanup();
  return false;
}

}  // namespace win32

SocketStartup::SocketStartup() : succeeded_(win32::StartWinsock11(&WSAStartup, &WSACleanup)) {}

SocketStartup::~SocketStartup() {
  if (succeeded_) WSACleanup();
}

}  // namespace pelinor
