#pragma once

#include "platform/win32/winsock.h"

namespace pelinor::win32 {

using WsaStartupCall = int(WSAAPI*)(WORD requested, LPWSADATA data);
using WsaCleanupCall = int(WSAAPI*)();

// The socket layer as the program has always asked for it: version 1.1, and
// only version 1.1 granted counts as started. A start-up that granted
// another version is taken back at once. The calls are parameters so that
// a test can be granted what the system would never give it.
bool StartWinsock11(WsaStartupCall startup, WsaCleanupCall cleanup);

inline constexpr WORD kWinsockVersion = MAKEWORD(1, 1);

}  // namespace pelinor::win32
