#include "platform/receive_queue.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace pelinor {
namespace {

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t fill) {
  return std::vector<std::uint8_t>(size, fill);
}

TEST(ReceiveQueue, HandsOnInArrivalOrderAndRefusesPastEitherBound) {
  const struct {
    const char* name;
    ReceiveQueueLimits limits;
    std::size_t size;
    std::size_t kept;
  } cases[] = {
      {"count bound", {3, 1 << 20}, 10, 3},
      {"byte bound", {100, 25}, 10, 2},
      {"empty datagrams cost no bytes", {3, 0}, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiveQueue queue(c.limits);
    for (std::uint8_t i = 0; i < 5; ++i) {
      EXPECT_EQ(queue.Push(Bytes(c.size, i), 0x7F000002u + i, 9999), i < c.kept);
    }
    EXPECT_EQ(queue.Size(), c.kept);
    EXPECT_EQ(queue.Dropped(), 5 - c.kept);
    // What was queued stays as it came; the refused ones never push it out.
    for (std::uint8_t i = 0; i < c.kept; ++i) {
      const auto entry = queue.Pop();
      ASSERT_TRUE(entry.has_value());
      EXPECT_EQ(entry->bytes, Bytes(c.size, i));
      EXPECT_EQ(entry->sender, 0x7F000002u + i);
      EXPECT_EQ(entry->port, 9999);
      EXPECT_FALSE(entry->tooLong);
    }
    EXPECT_FALSE(queue.Pop().has_value());
    EXPECT_EQ(queue.Bytes(), 0u);
    // Room again once taken.
    EXPECT_TRUE(queue.Push(Bytes(c.size, 9), 1, 2));
  }
}

TEST(ReceiveQueue, AnOverLongDatagramKeepsItsPlaceAndCountsTowardsTheBound) {
  ReceiveQueue queue({2, 1 << 20});
  EXPECT_TRUE(queue.Push(Bytes(4, 1), 1, 1));
  EXPECT_TRUE(queue.PushTooLong(1700, 2, 2));
  EXPECT_FALSE(queue.PushTooLong(1700, 3, 3));
  EXPECT_EQ(queue.Dropped(), 1u);
  EXPECT_EQ(queue.Bytes(), 4u + 1700u);
  EXPECT_FALSE(queue.Pop()->tooLong);
  const auto cut = queue.Pop();
  ASSERT_TRUE(cut.has_value());
  EXPECT_TRUE(cut->tooLong);
  EXPECT_TRUE(cut->bytes.empty());
  EXPECT_EQ(cut->sender, 2u);
  EXPECT_EQ(queue.Bytes(), 0u);
}

// Over-long datagrams weigh their size: a flood of them fills the byte bound
// long before the slots, so the small replies behind them still find room.
TEST(ReceiveQueue, AFloodOfOverLongDatagramsLeavesSlotsForReplies) {
  ReceiveQueue queue;  // the endpoint's own bounds
  std::size_t kept = 0;
  for (std::size_t i = 0; i < 20000; ++i) {
    kept += queue.PushTooLong(1501 + i % 500, 1, 1) ? 1 : 0;
  }
  EXPECT_LT(kept, queue.Limits().bytes / 1500 + 1);
  EXPECT_LT(queue.Size(), queue.Limits().datagrams);
  EXPECT_LE(queue.Bytes(), queue.Limits().bytes);
  // Once the reader has taken them, a reply fits again.
  while (queue.Pop()) {
  }
  EXPECT_TRUE(queue.Push(Bytes(7, 3), 2, 9999));
  // Even a length the caller did not know counts as over the longest kept.
  EXPECT_TRUE(queue.PushTooLong(0, 1, 1));
  EXPECT_EQ(queue.Bytes(), 7u + ReceiveQueue::kLongestDatagram + 1);
}

// The bytes lie round a ring: whatever mix of sizes comes and goes, a
// datagram within both bounds is taken, comes out as it went in and in order,
// against a plain queue of copies as the model.
TEST(ReceiveQueue, RoundTheRingEveryDatagramWithinTheBoundsFitsAndComesBackWhole) {
  const ReceiveQueueLimits bounds[] = {{8, 3000}, {64, 1 << 16}, {3, 1500}};
  for (const auto& limits : bounds) {
    SCOPED_TRACE(limits.bytes);
    ReceiveQueue queue(limits);
    std::deque<std::vector<std::uint8_t>> model;
    std::size_t modelBytes = 0;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
      if (random() % 3 != 0) {
        // Mostly the longest and the empty ones, which press the ring's end.
        const std::size_t size = random() % 4 == 0   ? ReceiveQueue::kLongestDatagram
                                 : random() % 4 == 0 ? 0
                                                     : random() % ReceiveQueue::kLongestDatagram;
        const auto bytes = Bytes(size, static_cast<std::uint8_t>(step));
        const bool room = model.size() < limits.datagrams && modelBytes + size <= limits.bytes;
        ASSERT_EQ(queue.Push(bytes, static_cast<std::uint32_t>(step), 1), room) << step;
        if (room) {
          model.push_back(bytes);
          modelBytes += size;
        }
      } else if (!model.empty()) {
        const auto front = queue.Peek();
        ASSERT_TRUE(front.has_value());
        ASSERT_TRUE(std::equal(front->bytes.begin(), front->bytes.end(), model.front().begin(),
                               model.front().end()))
            << step;
        queue.DropFront();
        modelBytes -= model.front().size();
        model.pop_front();
      }
      ASSERT_EQ(queue.Size(), model.size());
      ASSERT_EQ(queue.Bytes(), modelBytes);
    }
  }
}

}  // namespace
}  // namespace pelinor
