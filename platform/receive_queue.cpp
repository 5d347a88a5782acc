#include "platform/receive_queue.h"

namespace pelinor {

bool ReceiveQueue::Room(std::size_t size) {
  if (entries_.size() < limits_.datagrams && bytes_ + size <= limits_.bytes) return true;
  ++dropped_;
  return false;
}

bool ReceiveQueue::Push(std::span<const std::uint8_t> bytes, std::uint32_t sender,
                        std::uint16_t port) {
  if (!Room(bytes.size())) return false;
  entries_.push_back({{bytes.begin(), bytes.end()}, sender, port, false});
  bytes_ += bytes.size();
  return true;
}

bool ReceiveQueue::PushTooLong(std::uint32_t sender, std::uint16_t port) {
  if (!Room(0)) return false;
  entries_.push_back({{}, sender, port, true});
  return true;
}

std::optional<ReceiveQueue::Entry> ReceiveQueue::Pop() {
  if (entries_.empty()) return std::nullopt;
  Entry entry = std::move(entries_.front());
  entries_.pop_front();
  bytes_ -= entry.bytes.size();
  return entry;
}

void ReceiveQueue::Clear() {
  std::deque<Entry>().swap(entries_);
  bytes_ = 0;
}

}  // namespace pelinor
