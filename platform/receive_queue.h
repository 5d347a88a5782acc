#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace pelinor {

// Room for the 8,192 replies a root-sized kernel buffer holds, so that taking
// datagrams in early never leaves the ticks a longer backlog than before; the
// byte bound keeps a flood of full-size junk to a couple of megabytes.
struct ReceiveQueueLimits {
  std::size_t datagrams = 8192;
  std::size_t bytes = std::size_t{2} << 20;
};

// The datagrams taken from the system and not yet handed on, oldest first.
// Past either bound a new datagram is refused and counted, so what is queued
// keeps its order and nothing queued is ever pushed out.
class ReceiveQueue {
 public:
  struct Entry {
    std::vector<std::uint8_t> bytes;
    std::uint32_t sender = 0;  // IPv4, host order
    std::uint16_t port = 0;
    bool tooLong = false;  // stands for a datagram that did not fit and was cut
  };

  explicit ReceiveQueue(ReceiveQueueLimits limits = {}) : limits_(limits) {}

  // False when the datagram was refused (and counted in Dropped).
  bool Push(std::span<const std::uint8_t> bytes, std::uint32_t sender, std::uint16_t port);
  bool PushTooLong(std::uint32_t sender, std::uint16_t port);
  std::optional<Entry> Pop();
  void Clear();

  bool Empty() const { return entries_.empty(); }
  std::size_t Size() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }
  std::uint64_t Dropped() const { return dropped_; }
  const ReceiveQueueLimits& Limits() const { return limits_; }

 private:
  bool Room(std::size_t size);

  ReceiveQueueLimits limits_;
  std::deque<Entry> entries_;
  std::size_t bytes_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace pelinor
