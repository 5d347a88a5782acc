#include "platform/receive_queue.h"

#include <algorithm>
#include <cstring>

namespace pelinor {

void ReceiveQueue::Reserve() {
  if (ring_ || limits_.datagrams == 0) return;
  // Not initialised: every slot and byte is written before it is read.
  slots_.reset(new Slot[limits_.datagrams]);
  ringSize_ = limits_.bytes + kLongestDatagram;
  ring_.reset(new std::uint8_t[ringSize_]);
  const std::size_t warmSlots = std::min(limits_.datagrams, limits_.warm);
  std::memset(static_cast<void*>(slots_.get()), 0, warmSlots * sizeof(Slot));
  std::memset(ring_.get(), 0, std::min(ringSize_, limits_.warm * kIdentityReplySize));
}

bool ReceiveQueue::Room(std::size_t size) {
  if (count_ < limits_.datagrams && bytes_ + size <= limits_.bytes) return true;
  ++dropped_;
  return false;
}

// The datagrams' bytes lie one after another round the ring, never split at
// its end: positions count on past the ring's size and are taken modulo it,
// so the oldest datagram's position is where the bytes in use begin. With one
// longest datagram of slack beyond the byte bound, a datagram within the
// bound always finds one stretch free.
bool ReceiveQueue::Place(std::size_t size, std::size_t& position) const {
  const std::size_t ring = ringSize_;
  std::size_t at = write_;
  const std::size_t inRing = at % ring;
  if (inRing + size > ring) at += ring - inRing;  // skip the end's scrap
  const std::size_t read = count_ == 0 ? at : slots_[head_].position;
  if (at + size - read > ring) return false;
  position = at;
  return true;
}

void ReceiveQueue::Append(const Slot& slot) {
  slots_[(head_ + count_) % limits_.datagrams] = slot;
  ++count_;
}

bool ReceiveQueue::Push(std::span<const std::uint8_t> bytes, std::uint32_t sender,
                        std::uint16_t port) {
  if (!Room(bytes.size())) return false;
  Reserve();
  std::size_t position = 0;
  if (bytes.size() > kLongestDatagram || !Place(bytes.size(), position)) {
    ++dropped_;
    return false;
  }
  if (!bytes.empty()) {
    std::memcpy(ring_.get() + position % ringSize_, bytes.data(), bytes.size());
  }
  write_ = position + bytes.size();
  Append({position, static_cast<std::uint32_t>(bytes.size()), sender, port, false});
  bytes_ += bytes.size();
  return true;
}

bool ReceiveQueue::PushTooLong(std::size_t size, std::uint32_t sender, std::uint16_t port) {
  // Never less than one byte over the longest kept, whatever the caller knew.
  size = std::max(size, kLongestDatagram + 1);
  if (!Room(size)) return false;
  Reserve();
  Append({write_, static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX)), sender, port,
          true});
  bytes_ += slots_[(head_ + count_ - 1) % limits_.datagrams].size;
  return true;
}

std::optional<ReceiveQueue::Front> ReceiveQueue::Peek() const {
  if (count_ == 0) return std::nullopt;
  const Slot& slot = slots_[head_];
  // An over-long one's size is only counted: none of its bytes were kept.
  const std::size_t kept = slot.tooLong ? 0 : slot.size;
  return Front{
      {ring_.get() + slot.position % ringSize_, kept}, slot.sender, slot.port, slot.tooLong};
}

void ReceiveQueue::DropFront() {
  if (count_ == 0) return;
  bytes_ -= slots_[head_].size;
  head_ = (head_ + 1) % limits_.datagrams;
  // Empty again: the next burst starts at the ring's beginning, in memory
  // that is still warm.
  if (--count_ == 0) write_ = 0;
}

std::optional<ReceiveQueue::Entry> ReceiveQueue::Pop() {
  const auto front = Peek();
  if (!front) return std::nullopt;
  Entry entry{
      {front->bytes.begin(), front->bytes.end()}, front->sender, front->port, front->tooLong};
  DropFront();
  return entry;
}

void ReceiveQueue::Clear() {
  head_ = 0;
  count_ = 0;
  write_ = 0;
  bytes_ = 0;
}

}  // namespace pelinor
