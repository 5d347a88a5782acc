#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace pelinor {

// Calls back from the event loop whenever a socket has a datagram waiting:
// the one thread's way of emptying a socket as datagrams arrive, between
// ticks and inside every modal loop alike.
class SocketWatch {
 public:
  SocketWatch();
  ~SocketWatch();
  SocketWatch(const SocketWatch&) = delete;
  SocketWatch& operator=(const SocketWatch&) = delete;

  // Watches socket (a descriptor or system socket handle); the previous one
  // is no longer watched.
  void Watch(std::intptr_t socket, std::function<void()> onReadable);
  void Stop();
  // Stops calling back while the socket stays watched, and starts again: for
  // a socket that stays readable while nothing can be taken from it, which
  // would otherwise wake the loop again at once, for ever. Resume calls back
  // soon if a datagram is waiting.
  void Pause();
  void Resume();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelinor
