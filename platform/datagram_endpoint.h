#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

// A datagram held on its own: what the in-memory endpoint hands out, and what
// a test copies one into.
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

  // A non-blocking UDP socket on any local address and a port the system
  // picks (or the one its maker was given).
  virtual bool Create() = 0;
  // Why the last Create failed, as the system says it ("bind: Address
  // already in use"); empty when it did not fail or the reason is not known.
  virtual std::string CreateFailure() const { return {}; }
  // The local address as dotted text and the local port; on failure the
  // arguments keep what the caller put in them.
  virtual bool GetSockName(std::string& address, int& port) = 0;
  virtual bool SetBroadcast() = 0;
  // Bytes sent, or kSocketError; LastError() then tells why.
  virtual int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
                     std::uint32_t address = kLimitedBroadcast) = 0;
  virtual SocketError LastError() const = 0;
  // Returns at once: hands one waiting datagram of at most maxSize bytes to
  // handler, where the endpoint keeps it, so that it is not copied out
  // first. False, and the handler not called, when none is waiting, on an
  // error, or when the waiting one was longer (that one is consumed and lost:
  // LastError() says TooLong). The handler must not receive from this
  // endpoint while it runs.
  virtual bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) = 0;
  virtual void Close() = 0;

  // The receive buffer the system granted at Create, in bytes; 0 if unknown.
  virtual int ReceiveBufferSize() const { return 0; }

  // An endpoint may keep a queue of its own in front of the system's, so that
  // a burst is taken in as it arrives rather than when the next tick asks.
  // The descriptor that becomes readable when a datagram arrives; -1 if none.
  virtual int ReadyDescriptor() const { return -1; }
  // Moves what the system holds into that queue; ReceiveFrom serves the
  // queue first. Returns at once: false when the queue is full, so that what
  // else waits stays in the socket (and keeps it readable) until receives
  // make room.
  virtual bool Drain() { return true; }
  virtual DatagramLosses Losses() const { return {}; }
};

}  // namespace pelinor
