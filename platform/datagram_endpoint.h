#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelinor {

inline constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;  // 255.255.255.255
inline constexpr int kSocketError = -1;

// TooLong: a receive took a datagram over its size and lost it; unlike
// Other it is no fault of the socket, so whoever reads on need not stop.
enum class SocketError { None, WouldBlock, TooLong, Other };

// Datagrams that arrived for this endpoint but were never handed on.
struct DatagramLosses {
  std::uint64_t system = 0;  // dropped by the system: its receive buffer was full
  std::uint64_t queue = 0;   // refused by the endpoint's own queue, past its bound
  // Windows counts no drops for a socket: there `system` stays 0 whatever
  // was lost, and this says so.
  bool systemKnown = true;
  std::uint64_t Total() const { return system + queue; }
};

struct ReceivedDatagram {
  std::vector<std::uint8_t> bytes;  // one whole datagram, never a cut one
  std::string senderAddress;        // dotted text
  std::uint16_t senderPort = 0;
};

// A datagram as an endpoint holds it, handed to a DatagramHandler: the views
// are valid only during that call.
struct DatagramView {
  std::span<const std::uint8_t> bytes;  // one whole datagram, never a cut one
  std::string_view senderAddress;       // dotted text
  std::uint16_t senderPort = 0;
};

class DatagramHandler {
 public:
  virtual void Handle(const DatagramView& datagram) = 0;

 protected:
  ~DatagramHandler() = default;
};

// The program's one UDP socket. Addresses are IPv4 values in host order.
class DatagramEndpoint {
 public:
  virtual ~DatagramEndpoint() = default;

  // A non-blocking UDP socket on any local address and a port the system picks.
  virtual bool Create() = 0;
  // The local address as dotted text and the local port; on failure the
  // arguments keep what the caller put in them.
  virtual bool GetSockName(std::string& address, int& port) = 0;
  virtual bool SetBroadcast() = 0;
  // Bytes sent, or kSocketError; LastError() then tells why.
  virtual int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                     std::uint32_t address = kLimitedBroadcast) = 0;
  virtual SocketError LastError() const = 0;
  // Returns at once: one waiting datagram of at most maxSize bytes, or nothing
  // when none is waiting, on an error, or when the waiting one was longer
  // (that one is consumed and lost).
  virtual std::optional<ReceivedDatagram> ReceiveFrom(std::size_t maxSize) = 0;
  // The same, into storage the caller keeps from one datagram to the next,
  // so that a steady stream costs no allocation where the endpoint allows:
  // false where ReceiveFrom gives nothing, and then `into` is left as it was.
  virtual bool ReceiveInto(ReceivedDatagram& into, std::size_t maxSize) {
    auto received = ReceiveFrom(maxSize);
    if (!received) return false;
    into = std::move(*received);
    return true;
  }
  // The same, handed to `handler` where the endpoint keeps the datagram, so
  // that one handled at once is not copied out first; an endpoint that
  // keeps none receives into `scratch` (storage the caller keeps). False,
  // and the handler not called, where ReceiveFrom gives nothing.
  virtual bool ReceiveAndHandle(ReceivedDatagram& scratch, std::size_t maxSize,
                                DatagramHandler& handler) {
    if (!ReceiveInto(scratch, maxSize)) return false;
    handler.Handle({scratch.bytes, scratch.senderAddress, scratch.senderPort});
    return true;
  }
  virtual void Close() = 0;

  // The receive buffer the system granted at Create, in bytes; 0 if unknown.
  virtual int ReceiveBufferSize() const { return 0; }

  // An endpoint may keep a queue of its own in front of the system's, so that
  // a burst is taken in as it arrives rather than when the next tick asks.
  // The descriptor that becomes readable when a datagram arrives; -1 if none.
  virtual int ReadyDescriptor() const { return -1; }
  // Moves what the system holds into that queue; ReceiveFrom serves the
  // queue first. Returns at once.
  virtual void Drain() {}
  virtual DatagramLosses Losses() const { return {}; }
};

}  // namespace pelinor
