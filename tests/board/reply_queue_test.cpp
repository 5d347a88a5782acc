#include "tools/pelinor-board/reply_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelinor {
namespace {

using std::chrono::milliseconds;

PendingReply Pending(Clock::time_point due, std::size_t board) {
  return {due, Peer{0x7F000001u, 40000}, OutgoingReply{ReplyKind::IdentityReply, board, {0}}};
}

// A socket that is full for some calls and refuses one reply outright.
struct FakeSocket {
  FakeSocket() = default;
  explicit FakeSocket(std::vector<SendResult> answers) : script(std::move(answers)) {}

  std::vector<SendResult> script;  // answers for the first calls; Sent after that
  std::size_t calls = 0;
  std::vector<std::size_t> sent;

  SendResult operator()(const PendingReply& pending) {
    const SendResult result = calls < script.size() ? script[calls] : SendResult::Sent;
    ++calls;
    if (result == SendResult::Sent) sent.push_back(pending.reply.board);
    return result;
  }
};

TEST(ReplyQueueTest, AFullSocketLosesNothingAndKeepsTheOrder) {
  const auto now = Clock::now();
  ReplyQueue queue(100);
  for (std::size_t board = 0; board < 5; ++board) ASSERT_TRUE(queue.Push(Pending(now, board)));

  FakeSocket socket({SendResult::Sent, SendResult::WouldBlock, SendResult::WouldBlock});
  auto send = [&socket](const PendingReply& p) { return socket(p); };
  EXPECT_FALSE(queue.SendDue(now, send));
  EXPECT_FALSE(queue.SendDue(now, send));
  EXPECT_EQ(queue.Size(), 4u);
  EXPECT_TRUE(queue.SendDue(now, send));
  EXPECT_EQ(socket.sent, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(queue.Empty());
}

TEST(ReplyQueueTest, AFailedSendIsGivenUpAndTheRestGoOn) {
  const auto now = Clock::now();
  ReplyQueue queue(100);
  for (std::size_t board = 0; board < 3; ++board) queue.Push(Pending(now, board));
  FakeSocket socket({SendResult::Sent, SendResult::Failed});
  EXPECT_TRUE(queue.SendDue(now, [&socket](const PendingReply& p) { return socket(p); }));
  EXPECT_EQ(socket.sent, (std::vector<std::size_t>{0, 2}));
  EXPECT_TRUE(queue.Empty());
}

TEST(ReplyQueueTest, RepliesWaitForTheirTimeAndTheQueueIsBounded) {
  const auto now = Clock::now();
  ReplyQueue queue(2);
  EXPECT_TRUE(queue.Push(Pending(now, 0)));
  EXPECT_TRUE(queue.Push(Pending(now + milliseconds(50), 1)));
  EXPECT_FALSE(queue.Push(Pending(now + milliseconds(50), 2)));

  FakeSocket socket;
  auto send = [&socket](const PendingReply& p) { return socket(p); };
  EXPECT_TRUE(queue.SendDue(now, send));
  EXPECT_EQ(socket.sent, (std::vector<std::size_t>{0}));
  EXPECT_TRUE(queue.SendDue(now + milliseconds(49), send));
  EXPECT_EQ(queue.Size(), 1u);
  EXPECT_TRUE(queue.SendDue(now + milliseconds(50), send));
  EXPECT_EQ(socket.sent, (std::vector<std::size_t>{0, 1}));
}

}  // namespace
}  // namespace pelinor
