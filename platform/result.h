#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace pelinor {

// Why a step failed. error is the message a person reads; when a system call
// failed, code is the system's number for it (errno, or WSAGetLastError() on
// Windows), which callers branch on (would block, no buffers), and call is
// that call's name ("bind", "sendmsg", ...). A failure of the program's own
// checks has code 0 and call "".
struct Failure {
  std::string error;
  int code = 0;
  const char* call = "";
};

// A value, or the failure that says why there is none: the one way the
// platform's helpers, its UDP socket and the command line report a failure.
//
// The one exception is the datagram endpoint interface (DatagramEndpoint):
// its operations keep the socket model's SOCKET_ERROR-style returns and
// LastError(), because the board exchange and the window's code are written
// against that model; the endpoints turn the UDP socket's Result into it.
template <typename T>
struct Result : Failure {
  std::optional<T> value;

  static Result Ok(T v) {
    Result result;
    result.value = std::move(v);
    return result;
  }
  static Result Fail(std::string message) { return Fail(Failure{std::move(message)}); }
  static Result Fail(Failure why) {
    Result result;
    static_cast<Failure&>(result) = std::move(why);
    return result;
  }
  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
  // The failure alone, to hand on as another Result's.
  const Failure& Why() const { return *this; }
};

// A step that gives nothing back but may fail.
using Status = Result<std::monostate>;
inline Status Done() {
  return Status::Ok({});
}

}  // namespace pelinor
