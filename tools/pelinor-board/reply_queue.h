#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

#include "tools/pelinor-board/board_sim.h"
#include "tools/pelinor-board/datagram_log.h"

namespace pelinor {

using Clock = std::chrono::steady_clock;

struct PendingReply {
  Clock::time_point due;
  Peer destination;
  BoardReply reply;
};

// Replies waiting for their time. Every reply waits the same delay, so the
// order of arrival is already the order of time and a FIFO suffices. It is
// bounded so that a flood of requests cannot eat the machine's memory.
class ReplyQueue {
 public:
  explicit ReplyQueue(std::size_t capacity) : capacity_(capacity) {}

  // False when full: the reply is not kept.
  bool Push(PendingReply reply) {
    if (pending_.size() >= capacity_) return false;
    pending_.push_back(std::move(reply));
    return true;
  }
  bool Empty() const { return pending_.empty(); }
  std::size_t Size() const { return pending_.size(); }
  bool FrontDue(Clock::time_point now) const { return !Empty() && pending_.front().due <= now; }
  const PendingReply& Front() const { return pending_.front(); }
  void Pop() { pending_.pop_front(); }

 private:
  std::size_t capacity_;
  std::deque<PendingReply> pending_;
};

}  // namespace pelinor
