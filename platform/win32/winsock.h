#pragma once

// The Windows headers in the one order that works (winsock2 before
// windows.h), without the macros that would break the standard library.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mswsock.h>
#include <windows.h>
// clang-format on

#include <string>
#include <string_view>

namespace pelinor::win32 {

// The socket behind a descriptor as UdpSocket keeps it: Windows socket
// handles are kernel handles, whose values fit in 32 bits on 64-bit Windows.
inline SOCKET AsSocket(int descriptor) {
  return descriptor < 0 ? INVALID_SOCKET : static_cast<SOCKET>(descriptor);
}

// A Winsock or Windows error code as the system words it, in UTF-8.
std::string ErrorMessage(int error);

// UTF-16 from the system to UTF-8.
std::string Utf8(const wchar_t* text);

// UTF-8 to UTF-16 for the system's wide calls; a byte that is not UTF-8
// becomes U+FFFD.
std::wstring Wide(std::string_view utf8);

}  // namespace pelinor::win32
