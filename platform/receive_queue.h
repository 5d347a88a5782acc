#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "protocol/datagram.h"

namespace pelinor {

// Room for the 8,192 replies a root-sized kernel buffer holds, so that taking
// datagrams in early never leaves the ticks a longer backlog than before; the
// byte bound keeps a flood of full-size junk to a couple of megabytes.
struct ReceiveQueueLimits {
  std::size_t datagrams = 8192;
  std::size_t bytes = std::size_t{2} << 20;
  // Replies' worth of the storage touched when it is made (see Reserve).
  std::size_t warm = 1024;
};

// The datagrams taken from the system and not yet handed on, oldest first.
// Past either bound a new datagram is refused and counted, so what is queued
// keeps its order and nothing queued is ever pushed out.
//
// The storage is made once, sized by the bounds: a ring of slots and a ring
// of bytes that the datagrams are copied into, so that taking a burst in
// allocates nothing and touches no fresh memory.
class ReceiveQueue {
 public:
  struct Entry {
    std::vector<std::uint8_t> bytes;
    std::uint32_t sender = 0;  // IPv4, host order
    std::uint16_t port = 0;
    bool tooLong = false;  // stands for a datagram that did not fit and was cut
  };
  // The oldest datagram where it is kept; valid until the next call that
  // changes the queue.
  struct Front {
    std::span<const std::uint8_t> bytes;
    std::uint32_t sender = 0;
    std::uint16_t port = 0;
    bool tooLong = false;
  };

  // The largest datagram the byte ring is sized to take at any fill level;
  // a longer one is refused (the endpoint never reads longer ones whole).
  static constexpr std::size_t kLongestDatagram = kMaxDatagramSize;

  explicit ReceiveQueue(ReceiveQueueLimits limits = {}) : limits_(limits) {}

  // Makes the storage now rather than in the first burst, and touches the
  // part that a burst of limits.warm replies uses, so that such a burst
  // meets no fresh pages; the rest is touched only if ever used.
  void Reserve();

  // False when the datagram was refused (and counted in Dropped).
  bool Push(std::span<const std::uint8_t> bytes, std::uint32_t sender, std::uint16_t port);
  // Stands for a datagram of `size` bytes that is too long to keep: it holds
  // no bytes, but counts its size against the byte bound, so that a flood of
  // them cannot take every slot from the replies behind it.
  bool PushTooLong(std::size_t size, std::uint32_t sender, std::uint16_t port);
  // Where the length is not known: one byte over the longest kept.
  bool PushTooLong(std::uint32_t sender, std::uint16_t port) {
    return PushTooLong(kLongestDatagram + 1, sender, port);
  }
  std::optional<Entry> Pop();  // a copy of the oldest, then dropped
  std::optional<Front> Peek() const;
  void DropFront();
  void Clear();

  bool Empty() const { return count_ == 0; }
  std::size_t Size() const { return count_; }
  std::size_t Bytes() const { return bytes_; }
  std::uint64_t Dropped() const { return dropped_; }
  const ReceiveQueueLimits& Limits() const { return limits_; }

 private:
  struct Slot {            // left unset until used: see Reserve
    std::size_t position;  // counts on round the ring; see Place
    std::uint32_t size;
    std::uint32_t sender;
    std::uint16_t port;
    bool tooLong;
  };
  bool Room(std::size_t size);
  bool Place(std::size_t size, std::size_t& position) const;
  void Append(const Slot& slot);

  ReceiveQueueLimits limits_;
  std::unique_ptr<Slot[]> slots_;  // a ring of limits_.datagrams slots
  std::unique_ptr<std::uint8_t[]> ring_;
  std::size_t ringSize_ = 0;  // limits_.bytes and one longest datagram
  std::size_t head_ = 0;      // the oldest slot
  std::size_t count_ = 0;
  std::size_t write_ = 0;  // the position after the newest datagram's bytes
  std::size_t bytes_ = 0;
  std::uint64_t dropped_ = 0;
};

}  // namespace pelinor
