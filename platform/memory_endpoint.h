#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "platform/system_services.h"
#include "platform/tick_clock.h"

namespace pelinor {

// The one in-memory endpoint, for the tests, the fuzz targets, the benches
// and the picture renderer: datagrams queued in its state are received one
// per call; every send is recorded. Send outcomes can be scripted. No socket
// is ever made.
class MemoryEndpoint final : public DatagramEndpoint {
 public:
  struct Sent {
    std::vector<std::uint8_t> bytes;
    std::uint16_t port;
    std::uint32_t address;
    bool broadcastAllowed;
  };

  // State the caller keeps looking at after the endpoint moved into an exchange.
  struct State {
    int createCalls = 0;
    bool createSucceeds = true;
    bool created = false;
    bool broadcastAllowed = false;
    bool closed = false;
    std::string localAddress = "0.0.0.0";
    int localPort = 49152;
    std::deque<ReceivedDatagram> incoming;
    // Outcome of the next sends, front first; an empty queue means success.
    std::deque<SocketError> sendFailures;
    std::vector<Sent> sent;
    int receiveCalls = 0;
    // Runs on every send attempt (after it is recorded), e.g. to note the time.
    std::function<void()> onSend;
    // Runs on every receive attempt before it looks at `incoming`, e.g. to
    // let a flood keep arriving.
    std::function<void()> onReceive;
    // What the endpoint reports as lost; the test sets it.
    DatagramLosses losses;
  };

  explicit MemoryEndpoint(State& state) : state_(state) {}

  bool Create() override {
    ++state_.createCalls;
    state_.created = state_.createSucceeds;
    return state_.created;
  }
  bool GetSockName(std::string& address, int& port) override {
    if (!state_.created) return false;
    address = state_.localAddress;
    port = state_.localPort;
    return true;
  }
  bool SetBroadcast() override {
    if (!state_.created) return false;
    state_.broadcastAllowed = true;
    return true;
  }
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address) override {
    state_.sent.push_back({{bytes.begin(), bytes.end()}, port, address, state_.broadcastAllowed});
    if (state_.onSend) state_.onSend();
    if (!state_.created) {
      lastError_ = SocketError::Other;
      return kSocketError;
    }
    if (!state_.sendFailures.empty()) {
      lastError_ = state_.sendFailures.front();
      state_.sendFailures.pop_front();
      return kSocketError;
    }
    lastError_ = SocketError::None;
    return static_cast<int>(bytes.size());
  }
  SocketError LastError() const override { return lastError_; }
  bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) override {
    ++state_.receiveCalls;
    if (state_.onReceive) state_.onReceive();
    if (!state_.created || state_.incoming.empty()) {
      lastError_ = SocketError::WouldBlock;
      return false;
    }
    // Held here while the handler runs, so that its views stay valid
    // whatever the test queues meanwhile.
    taken_ = std::move(state_.incoming.front());
    state_.incoming.pop_front();
    if (taken_.bytes.size() > maxSize) {
      lastError_ = SocketError::TooLong;  // consumed and lost, as on a real socket
      return false;
    }
    lastError_ = SocketError::None;
    handler.Handle({taken_.bytes, taken_.senderAddress, taken_.senderPort});
    return true;
  }
  void Close() override { state_.closed = true; }
  DatagramLosses Losses() const override { return state_.losses; }

 private:
  State& state_;
  SocketError lastError_ = SocketError::None;
  ReceivedDatagram taken_;
};

// The one fake clock, with a host name: time moves only when it is slept
// on, by exactly what was asked. Sleep (the exchange's) notes each wait.
class ManualSystemServices final : public SystemServices, public TickClock {
 public:
  std::optional<std::string> hostName = std::string("bench1");
  std::vector<int> sleeps;
  long long elapsedMilliseconds = 0;

  std::optional<std::string> HostName() override { return hostName; }
  void Sleep(int milliseconds) override {
    sleeps.push_back(milliseconds);
    elapsedMilliseconds += milliseconds;
    now_ += std::chrono::milliseconds(milliseconds);
  }
  TimePoint Now() override { return now_; }
  void SleepUntil(TimePoint moment) override {
    if (moment > now_) now_ = moment;
  }

 private:
  TimePoint now_{};
};

// A datagram as a board at `sender` sends it.
inline ReceivedDatagram Incoming(std::vector<std::uint8_t> bytes, std::string sender = "127.0.0.2",
                                 std::uint16_t port = 9999) {
  return {std::move(bytes), std::move(sender), port};
}

}  // namespace pelinor
