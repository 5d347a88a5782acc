#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace pelinor {

// A value, or the message that says why there is none: the one way the
// platform's helpers and the command line report a failure that a person
// reads (the endpoint's own operations keep the socket interface's
// SOCKET_ERROR and LastError, which the board exchanges are written against).
template <typename T>
struct Result {
  std::optional<T> value;
  std::string error;

  static Result Ok(T v) { return {std::move(v), {}}; }
  static Result Fail(std::string message) { return {std::nullopt, std::move(message)}; }
  explicit operator bool() const { return value.has_value(); }
};

// A step that gives nothing back but may fail.
using Status = Result<std::monostate>;
inline Status Done() {
  return Status::Ok({});
}

}  // namespace pelinor
