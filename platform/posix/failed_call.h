#pragma once

#include <cerrno>
#include <cstring>

#include "platform/result.h"

namespace pelinor::posix {

// A failed system call as a Failure: the system's words for the code, the
// code and the call's name.
inline Failure FailedCall(const char* call, int code = errno) {
  return {std::strerror(code), code, call};
}

}  // namespace pelinor::posix
