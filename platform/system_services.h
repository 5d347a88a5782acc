#pragma once

#include <optional>
#include <string>

namespace pelinor {

// What the exchanges need of the system besides the socket, behind an
// interface so that tests run without real waiting.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // The host name as read into an 80-byte space, or nothing when it cannot be read.
  virtual std::optional<std::string> HostName() = 0;
  virtual void Sleep(int milliseconds) = 0;
};

// The real host name and the real clock.
class OsSystemServices final : public SystemServices {
 public:
  std::optional<std::string> HostName() override;
  void Sleep(int milliseconds) override;
};

}  // namespace pelinor
