#include "platform/receive_queue.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(queue.PushTooLong(2, 2));
  EXPECT_FALSE(queue.PushTooLong(3, 3));
  EXPECT_EQ(queue.Dropped(), 1u);
  EXPECT_FALSE(queue.Pop()->tooLong);
  const auto cut = queue.Pop();
  ASSERT_TRUE(cut.has_value());
  EXPECT_TRUE(cut->tooLong);
  EXPECT_EQ(cut->sender, 2u);
}

}  // namespace
}  // namespace pelinor
