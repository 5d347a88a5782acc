#pragma once

#include "platform/datagram_endpoint.h"
#include "ui/framework/socket_watch.h"

namespace pelinor {

// Drains the endpoint into its own queue from the event loop as soon as a
// datagram arrives, so that a burst waits there rather than overflowing the
// system's buffer between two ticks; the ticks still take one datagram each.
// While the queue is full the socket is not watched (it stays readable, and
// nothing could be taken from it): each tick, having taken one datagram out,
// drains again, and the watch goes on once the socket is empty.
class EndpointIntake {
 public:
  EndpointIntake() = default;
  EndpointIntake(const EndpointIntake&) = delete;
  EndpointIntake& operator=(const EndpointIntake&) = delete;

  // Starts (or keeps) watching the endpoint's descriptor once it has one;
  // called after every tick.
  void Follow(DatagramEndpoint& endpoint);

 private:
  void Take(DatagramEndpoint& endpoint);

  SocketWatch watch_;
  int descriptor_ = -1;
  bool paused_ = false;
};

}  // namespace pelinor
