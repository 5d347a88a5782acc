#pragma once

#include <cstddef>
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

// A value, or the failure that says why there is none, never both: the one
// way the platform's helpers, its UDP socket and the command line report a
// failure. Reading the value of a failure, or the failure of a success, is a
// fault of the caller's and throws std::bad_variant_access.
//
// The one exception is the datagram endpoint interface (DatagramEndpoint):
// its operations keep the socket model's SOCKET_ERROR-style returns and
// LastError(), because the board exchange and the window's code are written
// against that model; the endpoints turn the UDP socket's Result into it.
template <typename T>
class Result {
 public:
  static Result Ok(T v) { return Result(std::in_place_index<0>, std::move(v)); }
  static Result Fail(std::string message) { return Fail(Failure{std::move(message)}); }
  static Result Fail(Failure why) { return Result(std::in_place_index<1>, std::move(why)); }

  explicit operator bool() const { return state_.index() == 0; }

  // The value; only a success has one.
  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  // The value, or `fallback` for a failure.
  T ValueOr(T fallback) const& { return *this ? **this : std::move(fallback); }

  // The failure; only a failure has one. Why() hands it on as another
  // Result's; the others are its parts.
  const Failure& Why() const { return std::get<1>(state_); }
  const std::string& Error() const { return Why().error; }
  int Code() const { return Why().code; }
  const char* Call() const { return Why().call; }

 private:
  template <std::size_t kWhich, typename Held>
  Result(std::in_place_index_t<kWhich> which, Held&& held)
      : state_(which, std::forward<Held>(held)) {}

  std::variant<T, Failure> state_;
};

// A step that gives nothing back but may fail.
using Status = Result<std::monostate>;
inline Status Done() {
  return Status::Ok({});
}

}  // namespace pelinor
