#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>

#include "tools/pelinor-board/board_sim.h"
#include "tools/pelinor-board/net_types.h"

namespace pelinor {

using Clock = std::chrono::steady_clock;

struct PendingReply {
  Clock::time_point due;
  Peer destination;
  OutgoingReply reply;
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

  // Hands every due reply to send, oldest first. A reply the socket cannot
  // take yet stays at the front for the next call, which then returns false;
  // one that failed otherwise is given up (send has said why).
  bool SendDue(Clock::time_point now, const std::function<SendResult(const PendingReply&)>& send) {
    while (FrontDue(now)) {
      if (send(pending_.front()) == SendResult::WouldBlock) return false;
      pending_.pop_front();
    }
    return true;
  }

 private:
  std::size_t capacity_;
  std::deque<PendingReply> pending_;
};

}  // namespace pelinor
