#include "tools/pelinor-cli/commands/board_watch.h"

#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

using Kind = cli::WatchEvent::Kind;

BoardRecord RecordOf(std::uint8_t macLast, std::array<std::uint8_t, 4> ip,
                     const char* description = "bench") {
  Board board;
  board.mac = {0x02, 0, 0, 0, 0, macLast};
  board.ip = ip;
  board.description = description;
  return board.Record();
}

TEST(BoardWatch, ABoardAppearsOnItsFirstAnswerAndOnlyOnce) {
  cli::BoardWatch watch(2);
  const auto events = watch.Answer(RecordOf(1, {198, 18, 0, 1}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::Appeared);
  EXPECT_TRUE(watch.Answer(RecordOf(1, {198, 18, 0, 1})).empty());
  EXPECT_TRUE(watch.SearchEnded().empty());
  EXPECT_TRUE(watch.Answer(RecordOf(1, {198, 18, 0, 1})).empty());
}

TEST(BoardWatch, AChangeListsEveryFieldWithOldAndNewValues) {
  cli::BoardWatch watch(2);
  watch.Answer(RecordOf(1, {198, 18, 0, 1}, "bench"));
  const auto toDhcp = watch.Answer(RecordOf(1, {0, 0, 0, 0}, "rack"));
  ASSERT_EQ(toDhcp.size(), 1u);
  EXPECT_EQ(toDhcp[0].kind, Kind::Changed);
  ASSERT_EQ(toDhcp[0].changes.size(), 3u);
  EXPECT_EQ(toDhcp[0].changes[0].field, "ip");
  EXPECT_EQ(toDhcp[0].changes[0].before, "198.18.0.1");
  EXPECT_EQ(toDhcp[0].changes[0].after, "0.0.0.0");
  EXPECT_EQ(toDhcp[0].changes[1].field, "dhcp");
  EXPECT_EQ(toDhcp[0].changes[1].after, "true");
  EXPECT_EQ(toDhcp[0].changes[2].field, "description");
  EXPECT_EQ(toDhcp[0].changes[2].before, "bench");
  EXPECT_EQ(toDhcp[0].changes[2].after, "rack");
}

// Gone after `missed` searches in a row without an answer; an answer in
// between starts the count again, and a board that comes back appears anew.
TEST(BoardWatch, GoneAfterTheMissedSearchesInARow) {
  cli::BoardWatch watch(2);
  watch.Answer(RecordOf(1, {198, 18, 0, 1}));
  watch.Answer(RecordOf(2, {198, 18, 0, 2}));
  EXPECT_TRUE(watch.SearchEnded().empty());
  watch.Answer(RecordOf(2, {198, 18, 0, 2}));
  EXPECT_TRUE(watch.SearchEnded().empty());  // board 1 missed one
  watch.Answer(RecordOf(1, {198, 18, 0, 1}));
  EXPECT_TRUE(watch.SearchEnded().empty());  // board 2 missed one, board 1 starts again
  const auto gone = watch.SearchEnded();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].kind, Kind::Gone);
  EXPECT_EQ(gone[0].board.Mac()[5], 2);
  EXPECT_EQ(gone[0].missed, 2);
  EXPECT_EQ(watch.Known(), 1u);
  EXPECT_EQ(watch.Answer(RecordOf(2, {198, 18, 0, 2}))[0].kind, Kind::Appeared);
}

}  // namespace
}  // namespace pelinor::testing
