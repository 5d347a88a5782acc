#pragma once

#include <algorithm>
#include <chrono>

#include "platform/datagram_endpoint.h"

namespace pelinor {

// The time of a tick loop, behind an interface so that tests run a whole
// five-second search without waiting.
class TickClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~TickClock() = default;
  virtual TimePoint Now() = 0;
  // Returns at once when the moment has passed.
  virtual void SleepUntil(TimePoint moment) = 0;
  // Waits until a datagram may be waiting on the watched endpoint (true) or
  // the moment has come (false), leaving what arrives in the socket for the
  // caller to take. This form only sleeps a millisecond at a time; a clock
  // that can wait on the endpoint's descriptor returns as a datagram comes.
  virtual bool WaitForDatagram(TimePoint moment) {
    const TimePoint now = Now();
    if (now >= moment) return false;
    SleepUntil(std::min(moment, now + std::chrono::milliseconds(1)));
    return Now() < moment;
  }
  // While sleeping, the datagrams that arrive on this endpoint are taken into
  // its own queue as they come; null stops that.
  virtual void Watch(DatagramEndpoint* endpoint) { watched_ = endpoint; }

 protected:
  DatagramEndpoint* watched_ = nullptr;
};

}  // namespace pelinor
