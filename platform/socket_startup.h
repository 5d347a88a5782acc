#pragma once

namespace pelinor {

// Brings the socket layer up for the life of the object and down after it.
// On POSIX there is nothing to start: it succeeds when a UDP socket can be
// created, which is what the rest of the program needs.
class SocketStartup {
 public:
  SocketStartup();
  ~SocketStartup();
  SocketStartup(const SocketStartup&) = delete;
  SocketStartup& operator=(const SocketStartup&) = delete;

  bool Succeeded() const { return succeeded_; }

 private:
  bool succeeded_ = false;
};

}  // namespace pelinor
