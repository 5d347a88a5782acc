/*
 * Feeds JSON text and files to ParseBoardConfig and ReadBoardConfig and checks the boards or the
 * error text that comes back. A good input gives an empty error and filled boards; a refused one
 * gives a message that opens with the file name. Text cases call the parser directly under a short
 * name such as "f". Cases about size, pipes, directories and missing files go through
 * ReadBoardConfig and work in a scratch folder that the test creates and removes itself.
 */
#include "tools/pelinor-board/board_config.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace pelinor {
namespace {

// One folder per process: several build trees may run these tests at once.
std::filesystem::path ScratchFolder(const std::string& name) {
  // Only builds the path; the tests create the folder and remove it again.
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

TEST(BoardConfigTest, ReadsEveryFieldAndFillsMissingOnesFromTheDefaults) {
  const BoardConfig config = ParseBoardConfig(R"([
    {"mac": "02:00:5E:10:00:FF", "description": "Bench \u00e9 left", "ip": "198.18.0.10",
     "mask": "255.255.254.0", "gateway": "198.18.0.1", "octet6": 200},
    {"mac": "02:00:00:00:00:aa", "ip": "dhcp"},
    {"mac": "02:00:00:00:00:bb", "ip": "0.0.0.0", "description": ""}
  ])",
                                              "boards.json");
  // ASSERT rather than EXPECT here and on the next line: with fewer boards the indexing below
  // would run out of range.
  ASSERT_EQ(config.error, "");
  ASSERT_EQ(config.boards.size(), 3u);
  const BoardSettings& first = config.boards[0];
  // The file spelled this MAC with upper-case digits; MacText writes lower case.
  EXPECT_EQ(MacText(first.mac), "02:00:5e:10:00:ff");
  EXPECT_EQ(first.description, "Bench \xe9 left");  // one Latin-1 byte on the wire
  EXPECT_EQ(DottedText(first.ipAddress), "198.18.0.10");
  EXPECT_EQ(DottedText(first.netMask), "255.255.254.0");
  EXPECT_EQ(DottedText(first.gateway), "198.18.0.1");
  EXPECT_EQ(first.octet6, 200);

  // Defaults depend on the place in the array, counted from 0, so the second board is compared
  // with DefaultBoard(1). Only the MAC and the address were given; comparing whole boards
  // therefore covers the mask, gateway, octet6 and description that were left out.
  BoardSettings second = DefaultBoard(1);
  second.mac = {0x02, 0, 0, 0, 0, 0xAA};
  second.ipAddress = 0;
  EXPECT_EQ(config.boards[1], second);
  EXPECT_EQ(config.boards[2].ipAddress, 0u);
  // An empty description that is given stays empty; the default text fills in only for a missing
  // field.
  EXPECT_EQ(config.boards[2].description, "");
}

TEST(BoardConfigTest, ADescriptionOf79BytesFits) {
  // 79 bytes is the longest description accepted; the 80-byte case further down is refused.
  const std::string text =
      R"([{"mac": "02:00:00:00:00:01", "description": ")" + std::string(79, 'd') + R"("}])";
  EXPECT_EQ(ParseBoardConfig(text, "f").error, "");
}

// Each bad file is refused with a message naming the file, the board and the field.
TEST(BoardConfigTest, BadFilesGiveAClearError) {
  // Each error is the start of the expected message, so a row can stop before wording that is not
  // pinned here, such as the JSON library's own text. The last rows also fix an order: in [7,
  // {...}] the repeated "mac" of board 2 is reported although board 1 is not even an object, so
  // repeated keys are reported ahead of the other faults of a board.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      // the document
      {"", "f: not valid JSON: "},
      {"[{\"mac\": \"02:00:00:00:00:01\"}", "f: not valid JSON: "},
      {"{\"mac\": \"02:00:00:00:00:01\"}", "f: must hold a JSON array of boards"},
      {R"([{"mac": "02:00:00:00:00:01", "octet6": 7e777}])", "f: not valid JSON: "},
      {"[]", "f: the array holds no board"},
      {"[7]", "f: board 1: must be an object"},
      // mac
      {"[{}]", "f: board 1: \"mac\" is missing"},
      {R"([{"mac": 2}])", "f: board 1: \"mac\": must be a string"},
      {R"([{"mac": "02:00:00:00:00"}])", "f: board 1: \"mac\": \"02:00:00:00:00\" is not a MAC"},
      {R"([{"mac": "02-00-00-00-00-01"}])", "f: board 1: \"mac\": \"02-00-00-00-00-01\" is not"},
      {R"([{"mac": "02:00:00:00:00:0g"}])", "f: board 1: \"mac\": \"02:00:00:00:00:0g\" is not"},
      {R"([{"mac": "02:00:00:00:00:+1"}])", "f: board 1: \"mac\": \"02:00:00:00:00:+1\" is not"},
      {R"([{"mac": "01:00:5e:00:00:01"}])",
       "f: board 1: \"mac\": 01:00:5e:00:00:01 is not a unicast"},
      {R"([{"mac": "00:00:00:00:00:00"}])",
       "f: board 1: \"mac\": 00:00:00:00:00:00 is not a unicast"},
      {R"([{"mac": "02:00:00:00:00:01"}, {"mac": "02:00:00:00:00:01"}])",
       "f: board 2: \"mac\": 02:00:00:00:00:01 is used by an earlier board"},
      // addresses
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0"}])",
       "f: board 1: \"ip\": \"198.18.0\" is not an address like 198.18.0.10 or \"dhcp\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0.256"}])",
       "f: board 1: \"ip\": \"198.18.0.256\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0.010"}])",
       "f: board 1: \"ip\": \"198.18.0.010\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0.1."}])",
       "f: board 1: \"ip\": \"198.18.0.1.\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": " 198.18.0.1"}])",
       "f: board 1: \"ip\": \" 198.18.0.1\""},
      {R"([{"mac": "02:00:00:00:00:01", "mask": "dhcp"}])",
       "f: board 1: \"mask\": \"dhcp\" is not an address like 198.18.0.10"},
      {R"([{"mac": "02:00:00:00:00:01", "gateway": 3}])",
       "f: board 1: \"gateway\": must be a string"},
      // octet6
      {R"([{"mac": "02:00:00:00:00:01", "octet6": 256}])",
       "f: board 1: \"octet6\": must be a whole"},
      {R"([{"mac": "02:00:00:00:00:01", "octet6": -1}])",
       "f: board 1: \"octet6\": must be a whole"},
      {R"([{"mac": "02:00:00:00:00:01", "octet6": 1.5}])",
       "f: board 1: \"octet6\": must be a whole"},
      {R"([{"mac": "02:00:00:00:00:01", "octet6": "1"}])",
       "f: board 1: \"octet6\": must be a whole"},
      // description
      {R"([{"mac": "02:00:00:00:00:01", "description": "a\u0000b"}])",
       "f: board 1: \"description\": contains a zero character"},
      {R"([{"mac": "02:00:00:00:00:01", "description": "\u20ac"}])",
       "f: board 1: \"description\": only characters up to U+00FF can be sent"},
      {R"([{"mac": "02:00:00:00:00:01", "description": 5}])",
       "f: board 1: \"description\": must be a string"},
      // the rest
      {R"([{"mac": "02:00:00:00:00:01", "netmask": "255.0.0.0"}])",
       "f: board 1: \"netmask\": unknown field"},
      // a field given twice, even with the same value, whichever comes first
      {R"([{"mac": "02:00:00:00:00:01"}, {"mac": "02:00:00:00:00:02", "ip": "198.18.0.1",
          "mask": "255.0.0.0", "ip": "198.18.0.1"}])",
       "f: board 2: \"ip\" is given twice"},
      {R"([7, {"mac": "02:00:00:00:00:01", "mac": "02:00:00:00:00:02"}])",
       "f: board 2: \"mac\" is given twice"},
      {R"([[1], {"mac": "02:00:00:00:00:01", "netmask": 1, "netmask": 2}])",
       "f: board 2: \"netmask\" is given twice"},
  };
  for (const auto& c : cases) {
    const BoardConfig config = ParseBoardConfig(c.json, "f");
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(config.error.rfind(c.error, 0), 0u) << c.json << "\n  gave: " << config.error;
    // One bad board empties the whole result: rows that fail at board 2 must not return a good
    // board 1.
    EXPECT_TRUE(config.boards.empty()) << c.json;
  }
}

TEST(BoardConfigTest, LongDescriptionCountsBytesOnTheWire) {
  // 40 two-byte UTF-8 characters are 40 bytes on the wire: they fit.
  std::string fits;
  // Each pair is one é in UTF-8, so the JSON holds 80 bytes of description. Counting those instead
  // of the 40 Latin-1 bytes would break the limit of 79 and refuse the text.
  for (int i = 0; i < 40; ++i) fits += "\xc3\xa9";
  EXPECT_EQ(
      ParseBoardConfig(R"([{"mac": "02:00:00:00:00:01", "description": ")" + fits + "\"}]", "f")
          .error,
      "");
  // 80 plain letters are 80 bytes either way, one more than fits.
  const std::string tooLong =
      R"([{"mac": "02:00:00:00:00:01", "description": ")" + std::string(80, 'd') + R"("}])";
  EXPECT_EQ(ParseBoardConfig(tooLong, "f").error,
            "f: board 1: \"description\": 80 bytes; at most 79 fit");
}

TEST(BoardConfigTest, TooManyBoardsAreRefused) {
  std::string text = "[";
  // The loop runs up to and including kMaxBoards, which gives 10001 objects. They are empty on
  // purpose: the count has to be checked before the boards, or the message would be about a
  // missing "mac".
  for (std::size_t i = 0; i <= kMaxBoards; ++i) text += std::string(i ? "," : "") + "{}";
  EXPECT_EQ(ParseBoardConfig(text + "]", "f").error, "f: 10001 boards; at most 10000");
}

// The same key in different boards, or inside a value, is no duplicate.
TEST(BoardConfigTest, KeysRepeatOnlyAcrossBoards) {
  EXPECT_EQ(ParseBoardConfig(R"([{"mac": "02:00:00:00:00:01", "ip": "dhcp"},
                                 {"mac": "02:00:00:00:00:02", "ip": "dhcp"}])",
                             "f")
                .error,
            "");
  // The inner object repeats "a", yet the complaint is about the type of "ip": the search for
  // repeated keys covers a board's own fields, not objects nested in a value.
  EXPECT_EQ(
      ParseBoardConfig(R"([{"mac": "02:00:00:00:00:01", "ip": {"a": 1, "a": 2}}])", "f").error,
      "f: board 1: \"ip\": must be a string");
}

TEST(BoardConfigTest, AFileAboveTheSizeBoundIsRefusedBeforeItIsRead) {
  const auto dir = ScratchFolder("pelinor-board-size-test");
  // Process numbers get reused, so a folder left by an earlier run could carry this name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string valid = R"([{"mac": "02:00:00:00:00:07"}])";
  // The bound is 16777216 bytes, 16 MiB. The last size, 2 to the power of 40, is 1 TiB, which
  // could not be read in reasonable time, so a quick refusal shows that the size is looked at
  // first.
  const struct {
    const char* name;
    std::size_t size;
    bool refused;
  } cases[] = {{"at the bound", kMaxConfigFileSize, false},
               {"one byte above", kMaxConfigFileSize + 1, true},
               {"far above, and sparse: never read", std::size_t{1} << 40, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / "boards.json").string();
    {
      // Opening truncates what the previous case left. The inner block closes the stream, so the
      // bytes are in the file before its size is changed.
      std::ofstream file(path, std::ios::binary);
      file << valid;
    }
    std::filesystem::resize_file(path, valid.size());
    // Padded with blanks up to the size, so that at the bound it is still valid.
    if (c.size < (std::size_t{1} << 30)) {
      // The temporary stream closes at the end of the statement, so the padding is written out
      // before the file is read.
      std::ofstream(path, std::ios::binary | std::ios::app)
          << std::string(c.size - valid.size(), ' ');
    } else {
      // Growing the file this way writes no data; the added range reads as zeros.
      std::filesystem::resize_file(path, c.size);
    }
    const std::string expected =
        path + ": larger than 16777216 bytes, the most a configuration file may hold";
    EXPECT_EQ(ReadBoardConfig(path).error, c.refused ? expected : "");
  }

  // Through a pipe, whose size is not known ahead, the read stops past the bound.
  const std::string fifo = (dir / "boards.fifo").string();
  // The last ASSERT before the thread starts. One that failed later would return past the join,
  // and destroying a joinable thread ends the process.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe waits for the other end, so writer and reader need separate threads.
  std::thread writer([&] {
    // The reader leaves early: this thread then sees EPIPE, not the signal.
    sigset_t pipeSignal;
    // The mask applies to this thread alone. With SIGPIPE blocked, a write after the reader has
    // closed fails, the stream turns bad and the loop below ends.
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::ofstream pipe(fifo, std::ios::binary);
    // Blocks of 1 MiB, at most 64 of them: four times the bound, so the reader has to give up
    // before the data ends.
    const std::string block(1 << 20, ' ');
    for (int i = 0; i < 64 && pipe; ++i) pipe << block;
  });
  EXPECT_EQ(ReadBoardConfig(fifo).error,
            fifo + ": larger than 16777216 bytes, the most a configuration file may hold");
  // The thread uses the local path by reference and has to finish before the test returns.
  writer.join();
  std::filesystem::remove_all(dir);
}

TEST(BoardConfigTest, FilesThatCannotBeReadAreNamed) {
  const auto dir = ScratchFolder("pelinor-board-config-test");
  std::filesystem::create_directories(dir);
  const std::string missing = (dir / "missing.json").string();
  EXPECT_EQ(ReadBoardConfig(missing).error, missing + ": cannot be read (missing or not readable)");
  // A directory can be opened on some systems, so it has a message of its own.
  EXPECT_EQ(ReadBoardConfig(dir.string()).error, dir.string() + ": is a directory");

  const std::string good = (dir / "good.json").string();
  std::ofstream(good) << R"([{"mac": "02:00:00:00:00:07", "ip": "dhcp"}])";
  const BoardConfig config = ReadBoardConfig(good);
  EXPECT_EQ(config.error, "");
  // Guards the indexing on the next line.
  ASSERT_EQ(config.boards.size(), 1u);
  EXPECT_EQ(config.boards[0].mac[5], 7);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pelinor
