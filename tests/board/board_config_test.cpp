#include "tools/pelinor-board/board_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelinor {
namespace {

TEST(BoardConfigTest, ReadsEveryFieldAndFillsMissingOnesFromTheDefaults) {
  const BoardConfig config = ParseBoardConfig(R"([
    {"mac": "02:00:5E:10:00:FF", "description": "Bench \u00e9 left", "ip": "198.18.0.10",
     "mask": "255.255.254.0", "gateway": "198.18.0.1", "octet6": 200},
    {"mac": "02:00:00:00:00:aa", "ip": "dhcp"},
    {"mac": "02:00:00:00:00:bb", "ip": "0.0.0.0", "description": ""}
  ])",
                                              "boards.json");
  ASSERT_EQ(config.error, "");
  ASSERT_EQ(config.boards.size(), 3u);
  const BoardSettings& first = config.boards[0];
  EXPECT_EQ(MacText(first.mac), "02:00:5e:10:00:ff");
  EXPECT_EQ(first.description, "Bench \xe9 left");  // one Latin-1 byte on the wire
  EXPECT_EQ(DottedText(first.ipAddress), "198.18.0.10");
  EXPECT_EQ(DottedText(first.netMask), "255.255.254.0");
  EXPECT_EQ(DottedText(first.gateway), "198.18.0.1");
  EXPECT_EQ(first.octet6, 200);

  BoardSettings second = DefaultBoard(1);
  second.mac = {0x02, 0, 0, 0, 0, 0xAA};
  second.ipAddress = 0;
  EXPECT_EQ(config.boards[1], second);
  EXPECT_EQ(config.boards[2].ipAddress, 0u);
  EXPECT_EQ(config.boards[2].description, "");
}

TEST(BoardConfigTest, ADescriptionOf79BytesFits) {
  const std::string text = R"([{"mac": "02:00:00:00:00:01", "description": ")" +
                           std::string(79, 'd') + R"("}])";
  EXPECT_EQ(ParseBoardConfig(text, "f").error, "");
}

// Each bad file is refused with a message naming the file, the board and the field.
TEST(BoardConfigTest, BadFilesGiveAClearError) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      // the document
      {"", "f: not valid JSON: "},
      {"[{\"mac\": \"02:00:00:00:00:01\"}", "f: not valid JSON: "},
      {"{\"mac\": \"02:00:00:00:00:01\"}", "f: must hold a JSON array of boards"},
      {"[]", "f: the array holds no board"},
      {"[7]", "f: board 1: must be an object"},
      // mac
      {"[{}]", "f: board 1: \"mac\" is missing"},
      {R"([{"mac": 2}])", "f: board 1: \"mac\": must be a string"},
      {R"([{"mac": "02:00:00:00:00"}])", "f: board 1: \"mac\": \"02:00:00:00:00\" is not a MAC"},
      {R"([{"mac": "02-00-00-00-00-01"}])", "f: board 1: \"mac\": \"02-00-00-00-00-01\" is not"},
      {R"([{"mac": "02:00:00:00:00:0g"}])", "f: board 1: \"mac\": \"02:00:00:00:00:0g\" is not"},
      {R"([{"mac": "02:00:00:00:00:+1"}])", "f: board 1: \"mac\": \"02:00:00:00:00:+1\" is not"},
      {R"([{"mac": "01:00:5e:00:00:01"}])", "f: board 1: \"mac\": 01:00:5e:00:00:01 is not a unicast"},
      {R"([{"mac": "00:00:00:00:00:00"}])", "f: board 1: \"mac\": 00:00:00:00:00:00 is not a unicast"},
      {R"([{"mac": "02:00:00:00:00:01"}, {"mac": "02:00:00:00:00:01"}])",
       "f: board 2: \"mac\": 02:00:00:00:00:01 is used by an earlier board"},
      // addresses
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0"}])",
       "f: board 1: \"ip\": \"198.18.0\" is not an address like 198.18.0.10 or \"dhcp\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0.256"}])", "f: board 1: \"ip\": \"198.18.0.256\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0.010"}])", "f: board 1: \"ip\": \"198.18.0.010\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": "198.18.0.1."}])", "f: board 1: \"ip\": \"198.18.0.1.\""},
      {R"([{"mac": "02:00:00:00:00:01", "ip": " 198.18.0.1"}])", "f: board 1: \"ip\": \" 198.18.0.1\""},
      {R"([{"mac": "02:00:00:00:00:01", "mask": "dhcp"}])",
       "f: board 1: \"mask\": \"dhcp\" is not an address like 198.18.0.10"},
      {R"([{"mac": "02:00:00:00:00:01", "gateway": 3}])", "f: board 1: \"gateway\": must be a string"},
      // octet6
      {R"([{"mac": "02:00:00:00:00:01", "octet6": 256}])", "f: board 1: \"octet6\": must be a whole"},
      {R"([{"mac": "02:00:00:00:00:01", "octet6": -1}])", "f: board 1: \"octet6\": must be a whole"},
      {R"([{"mac": "02:00:00:00:00:01", "octet6": 1.5}])", "f: board 1: \"octet6\": must be a whole"},
      {R"([{"mac": "02:00:00:00:00:01", "octet6": "1"}])", "f: board 1: \"octet6\": must be a whole"},
      // description
      {R"([{"mac": "02:00:00:00:00:01", "description": "a\u0000b"}])",
       "f: board 1: \"description\": contains a zero character"},
      {R"([{"mac": "02:00:00:00:00:01", "description": "\u20ac"}])",
       "f: board 1: \"description\": only characters up to U+00FF can be sent"},
      {R"([{"mac": "02:00:00:00:00:01", "description": 5}])", "f: board 1: \"description\": must be a string"},
      // the rest
      {R"([{"mac": "02:00:00:00:00:01", "netmask": "255.0.0.0"}])", "f: board 1: \"netmask\": unknown field"},
  };
  for (const auto& c : cases) {
    const BoardConfig config = ParseBoardConfig(c.json, "f");
    EXPECT_EQ(config.error.rfind(c.error, 0), 0u) << c.json << "\n  gave: " << config.error;
    EXPECT_TRUE(config.boards.empty()) << c.json;
  }
}

TEST(BoardConfigTest, LongDescriptionCountsBytesOnTheWire) {
  // 40 two-byte UTF-8 characters are 40 bytes on the wire: they fit.
  std::string fits;
  for (int i = 0; i < 40; ++i) fits += "\xc3\xa9";
  EXPECT_EQ(ParseBoardConfig(R"([{"mac": "02:00:00:00:00:01", "description": ")" + fits + "\"}]", "f")
                .error,
            "");
  const std::string tooLong = R"([{"mac": "02:00:00:00:00:01", "description": ")" +
                              std::string(80, 'd') + R"("}])";
  EXPECT_EQ(ParseBoardConfig(tooLong, "f").error,
            "f: board 1: \"description\": 80 bytes; at most 79 fit");
}

TEST(BoardConfigTest, TooManyBoardsAreRefused) {
  std::string text = "[";
  for (std::size_t i = 0; i <= kMaxBoards; ++i) text += std::string(i ? "," : "") + "{}";
  EXPECT_EQ(ParseBoardConfig(text + "]", "f").error, "f: 10001 boards; at most 10000");
}

TEST(BoardConfigTest, FilesThatCannotBeReadAreNamed) {
  const auto dir = std::filesystem::temp_directory_path() / "pelinor-board-config-test";
  std::filesystem::create_directories(dir);
  const std::string missing = (dir / "missing.json").string();
  EXPECT_EQ(ReadBoardConfig(missing).error, missing + ": cannot be read (missing or not readable)");
  EXPECT_EQ(ReadBoardConfig(dir.string()).error, dir.string() + ": is a directory");

  const std::string good = (dir / "good.json").string();
  std::ofstream(good) << R"([{"mac": "02:00:00:00:00:07", "ip": "dhcp"}])";
  const BoardConfig config = ReadBoardConfig(good);
  EXPECT_EQ(config.error, "");
  ASSERT_EQ(config.boards.size(), 1u);
  EXPECT_EQ(config.boards[0].mac[5], 7);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pelinor
