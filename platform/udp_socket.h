#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/result.h"
#include "protocol/datagram.h"

namespace pelinor {

// An IPv4 address and a UDP port, both in host order.
struct UdpPeer {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  friend bool operator==(const UdpPeer&, const UdpPeer&) = default;
};

inline constexpr std::uint32_t kAnyAddress = 0;                // 0.0.0.0
inline constexpr std::uint32_t kLoopbackAddress = 0x7F000001;  // 127.0.0.1

struct UdpSocketOptions {
  bool nonBlocking = true;
  // Lets other sockets bind the same port, as every board on one host must.
  bool reuseAddress = false;
};

// What one receive took in.
struct UdpReceipt {
  std::size_t size = 0;  // bytes put into the buffer
  UdpPeer sender;
  // The datagram was longer than the buffer and was cut; its rest is gone.
  bool truncated = false;
};

// One datagram of a batch read, with room for the longest the program keeps
// whole.
struct UdpBatchSlot {
  std::array<std::uint8_t, kMaxDatagramSize> bytes;
  // For a cut datagram, size is its whole length where the system tells it,
  // else the bytes kept.
  UdpReceipt receipt;
};
// The most slots one batch read fills on Linux; a longer span is read in part.
inline constexpr std::size_t kMostBatchSlots = 64;

// What a failed call's code (a Failure's code) means for a send: the socket
// has no room now (would block), or a queue below it is full (no buffers),
// which no wait for room announces.
bool IsWouldBlockError(int error);
bool IsNoBuffersError(int error);
// A system error code as text, for messages.
std::string SocketErrorText(int error);

// One IPv4 UDP socket, closed with its owner. Every socket call of the
// program goes through here or through the endpoint built on it. A failed
// call gives a Failure with its code, its name and the code as text.
class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Makes the socket and binds it to local (port 0: one the system picks).
  Status Open(const UdpPeer& local, const UdpSocketOptions& options = {});
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // For poll and for the calls only the endpoint makes (batched reads).
  int Fd() const { return fd_; }

  Status SetBroadcast();
  Result<UdpPeer> LocalAddress();

  // Asks for a buffer of `bytes`: with force, past the system's limit where
  // the process may, else (or when that is refused) the plain request, which
  // the system caps at its limit. Returns the size granted (the system counts
  // its own bookkeeping in it), 0 when it cannot be read.
  int GrowReceiveBuffer(int bytes, bool force);
  int GrowSendBuffer(int bytes, bool force);

  // Sends one datagram; with source, from that local address (which the
  // system must hold on some interface). An interrupted call is made again.
  Status SendTo(std::span<const std::uint8_t> bytes, const UdpPeer& to,
                std::optional<std::uint32_t> source = std::nullopt);
  // Takes one waiting datagram into buffer. When none is waiting (a
  // non-blocking socket) the failure's code is a would-block one.
  Result<UdpReceipt> Receive(std::span<std::uint8_t> buffer);
  // Takes up to slots.size() waiting datagrams in as few calls as the system
  // allows (one recvmmsg on Linux; a recvfrom each on Windows, which has no
  // batch read) and gives how many. When none is waiting the failure's code
  // is a would-block one.
  Result<std::size_t> ReceiveBatch(std::span<UdpBatchSlot> slots);
  // The datagrams the system dropped for this socket because its receive
  // buffer was full; none where the system keeps no such count (Windows).
  std::optional<std::uint64_t> ReceiveDrops() const;

 private:
  int Grow(int option, int forcedOption, int bytes, bool force);

  int fd_ = -1;
};

}  // namespace pelinor
