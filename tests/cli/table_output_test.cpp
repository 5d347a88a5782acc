#include "tools/pelinor-cli/output/table_output.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/commands/board_conflicts.h"

namespace pelinor::testing {
namespace {

BoardRecord Received(const Board& board, const std::string& sender = "127.0.0.2") {
  BoardRecord record = board.Record();
  record.SetSenderAddress(sender);
  return record;
}

TEST(Latin1ToUtf8, EveryByteBecomesItsOwnCodePoint) {
  EXPECT_EQ(cli::Latin1ToUtf8("Caf\xe9"), "Caf\xc3\xa9");
  EXPECT_EQ(cli::Latin1ToUtf8("\x80\xff"), "\xc2\x80\xc3\xbf");
  EXPECT_EQ(cli::Latin1ToUtf8(std::string("a\x01z", 3)), std::string("a\x01z", 3));
}

TEST(TableJson, ListsEveryEntryInTableOrderWithItsFields) {
  Board manual;
  manual.description = "Caf\xe9 \"bar\"";
  Board dhcp;
  dhcp.mac[5] = 0x3e;
  dhcp.ip = {0, 0, 0, 0};
  dhcp.octet6 = 7;
  const auto parsed =
      nlohmann::json::parse(cli::TableJson({Received(manual), Received(dhcp, "198.18.1.9")}));

  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0], nlohmann::json::parse(R"({
    "mac": "00:90:e2:1a:2b:3d", "sender": "127.0.0.2", "description": "Café \"bar\"",
    "ip": "198.18.0.20", "mask": "255.255.255.0", "gateway": "198.18.0.1",
    "dhcp": false, "octet6": 66})"));
  EXPECT_EQ(parsed[1]["mac"], "00:90:e2:1a:2b:3e");
  EXPECT_EQ(parsed[1]["sender"], "198.18.1.9");
  EXPECT_EQ(parsed[1]["ip"], "0.0.0.0");
  EXPECT_EQ(parsed[1]["dhcp"], true);
  EXPECT_EQ(parsed[1]["octet6"], 7);
}

// The writer as it was: a document per board, dumped with an indent of two.
std::string DocumentTableJson(const std::vector<BoardRecord>& table, const cli::EntryFlags* flags) {
  nlohmann::ordered_json boards = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < table.size(); ++i) {
    boards.push_back(cli::BoardJson(table[i], flags != nullptr ? &flags->at(i) : nullptr));
  }
  return boards.dump(2) + "\n";
}

// Written straight from the table, the bytes are those of the document
// writer, whatever the boards' texts hold: every byte from 1 to 255, the
// characters JSON escapes, a text running into the sender, a DHCP board.
TEST(TableJson, TheSameBytesAsTheDocumentWriter) {
  std::vector<BoardRecord> table;
  for (int first = 1; first < 256; first += 79) {
    Board board;
    board.mac[5] = static_cast<std::uint8_t>(first);
    board.description.clear();
    for (int byte = first; byte < std::min(first + 79, 256); ++byte) {
      board.description += static_cast<char>(byte);
    }
    table.push_back(Received(board));
  }
  Board escapes;
  escapes.description = "\"\\/\b\f\n\r\t\x1f\x7f \"quoted\" C:\\path\xa0\xff";
  table.push_back(Received(escapes, "198.18.255.254"));
  Board full;
  full.description = std::string(80, '"');
  table.push_back(Received(full));
  Board dhcp;
  dhcp.ip = {0, 0, 0, 0};
  dhcp.octet6 = 255;
  dhcp.description.clear();
  table.push_back(Received(dhcp, ""));

  cli::EntryFlags flags(table.size());
  flags[1] = {cli::kDuplicateIp};
  flags[2] = {cli::kMacFromSeveralSenders, cli::kMacAnswersDiffer, "odd \"name\"\x01"};
  for (const cli::EntryFlags* given : {static_cast<const cli::EntryFlags*>(nullptr),
                                       static_cast<const cli::EntryFlags*>(&flags)}) {
    EXPECT_EQ(cli::TableJson(table, given), DocumentTableJson(table, given));
  }
  EXPECT_EQ(cli::TableJson({}, &flags), DocumentTableJson({}, &flags));
  const std::vector<BoardRecord> one(1, table.back());
  EXPECT_EQ(cli::TableJson(one), DocumentTableJson(one, nullptr));
}

TEST(TableJson, EmptyTableIsAnEmptyArray) {
  EXPECT_EQ(nlohmann::json::parse(cli::TableJson({})), nlohmann::json::array());
}

// A description that fills its field without a terminator runs on into the
// sender address, as everywhere else; the JSON stays valid.
TEST(TableJson, FullDescriptionRunsIntoSender) {
  Board board;
  board.description = std::string(80, '\xe4');
  const auto parsed = nlohmann::json::parse(cli::TableJson({Received(board)}));
  std::string expected;
  for (int i = 0; i < 80; ++i) expected += "\xc3\xa4";
  EXPECT_EQ(parsed[0]["description"], expected + "127.0.0.2");
}

// Every byte a board may send, one per description: on a terminal the
// JSON holds no DEL and no C1 character raw, and parses to the same table.
TEST(TableJson, OnATerminalDelAndC1AreEscapedAndTheJsonIsTheSame) {
  std::vector<BoardRecord> table;
  for (int byte = 1; byte < 256; ++byte) {
    Board board;
    board.description = std::string(1, static_cast<char>(byte)) + "x";
    table.push_back(Received(board));
  }
  const std::string json = cli::TableJson(table);
  const std::string safe = cli::TerminalSafeJson(json);
  EXPECT_EQ(nlohmann::json::parse(safe), nlohmann::json::parse(json));
  EXPECT_EQ(safe.find('\x7f'), std::string::npos);
  for (char c1 = '\x80'; c1 <= '\x9f'; ++c1) {
    EXPECT_EQ(safe.find(std::string("\xc2") + c1), std::string::npos) << int(c1);
  }
  EXPECT_NE(safe.find(R"("description": "\u009bx")"), std::string::npos);
  EXPECT_NE(safe.find(R"("description": "\u007fx")"), std::string::npos);
  // Latin-1 letters past the C1 range stay as they are.
  EXPECT_NE(safe.find("\"description\": \"\xc2\xa0x\""), std::string::npos);
}

TEST(TableCsv, HeaderRowThenOneQuotedRowPerEntry) {
  Board board;
  board.description = "Lab, \"north\" caf\xe9";
  Board plain;
  plain.description = "Rack 2";
  plain.ip = {0, 0, 0, 0};
  EXPECT_EQ(cli::TableCsv({Received(board), Received(plain)}),
            "mac,sender,description,ip,mask,gateway,dhcp,octet6\r\n"
            "00:90:e2:1a:2b:3d,127.0.0.2,\"Lab, \"\"north\"\" caf\xc3\xa9\",198.18.0.20,"
            "255.255.255.0,198.18.0.1,false,66\r\n"
            "00:90:e2:1a:2b:3d,127.0.0.2,Rack 2,0.0.0.0,255.255.255.0,198.18.0.1,true,66\r\n");
}

TEST(TableCsv, LineBreaksInsideAFieldAreQuoted) {
  Board board;
  board.description = "two\r\nlines";
  const std::string csv = cli::TableCsv({Received(board)});
  EXPECT_NE(csv.find(",\"two\r\nlines\","), std::string::npos) << csv;
}

}  // namespace
}  // namespace pelinor::testing
