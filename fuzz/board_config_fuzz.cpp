// The stand-in boards' configuration file, any bytes at all. A refused file
// names itself and yields no board; an accepted one gives boards that keep
// every rule, whose identity replies carry exactly what was read, and which,
// written back as a file from those replies alone, read the same again.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "protocol/datagram.h"
#include "tools/pelinor-board/board_config.h"
#include "tools/pelinor-board/board_sim.h"

namespace pelinor {
namespace {

constexpr std::string_view kFile = "fuzz.json";

// A MAC a board may own: the lowest bit of the first octet marks a group address, so
// 01:00:5e:00:00:01 fails while 02:00:00:00:00:01 passes. All zeros is refused as well.
bool Unicast(const MacAddress& mac) {
  bool allZero = true;
  for (const std::uint8_t byte : mac) allZero = allZero && byte == 0;
  return (mac[0] & 0x01) == 0 && !allZero;
}

std::string Hex(std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string Dotted(std::uint32_t address) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!text.empty()) text += '.';
    text += std::to_string((address >> shift) & 0xFFu);
  }
  return text;
}

// What board i says about itself in its identity reply.
BoardSettings FromReply(const BoardReply& reply) {
  PELINOR_FUZZ_CHECK(reply.kind == ReplyKind::IdentityReply);
  // The sender's address is not among the settings returned below, so its value cannot affect the
  // comparison with the file.
  const DecodedDatagram decoded = DecodeDatagram(reply.bytes, "127.0.0.2");
  PELINOR_FUZZ_CHECK(decoded.kind == DatagramKind::IdentityReply);
  const BoardRecord& record = decoded.record;
  // An identity reply repeats the current MAC in the new-MAC field; a difference would mean a
  // change nobody asked for.
  PELINOR_FUZZ_CHECK(record.NewMac() == record.Mac());
  return {record.Mac(),     record.Description(), record.IpAddress(),
          record.NetMask(), record.Gateway(),     record.Octet6()};
}

// Builds the entry from reported values alone. Address 0 becomes "dhcp", and the description goes
// from single bytes to UTF-8 because dump() throws on a string that is not valid UTF-8.
nlohmann::json AsFileEntry(const BoardSettings& board) {
  std::string mac;
  for (const std::uint8_t byte : board.mac) mac += (mac.empty() ? "" : ":") + Hex(byte);
  return {{"mac", mac},
          {"description", fuzz::Utf8FromLatin1(board.description)},
          {"ip", board.ipAddress == 0 ? std::string("dhcp") : Dotted(board.ipAddress)},
          {"mask", Dotted(board.netMask)},
          {"gateway", Dotted(board.gateway)},
          {"octet6", board.octet6}};
}

void CheckAccepted(const std::vector<BoardSettings>& boards) {
  PELINOR_FUZZ_CHECK(!boards.empty() && boards.size() <= kMaxBoards);
  std::set<MacAddress> macs;
  for (const BoardSettings& board : boards) {
    PELINOR_FUZZ_CHECK(Unicast(board.mac));
    // insert gives false in second for a MAC already in the set, so two boards with one MAC fail
    // here.
    PELINOR_FUZZ_CHECK(macs.insert(board.mac).second);
    // Strictly less, which leaves a place for the terminating zero in the field. A zero inside the
    // text would cut the description short when it is read back from the record.
    PELINOR_FUZZ_CHECK(board.description.size() < kTextFieldSize);
    PELINOR_FUZZ_CHECK(board.description.find('\0') == std::string::npos);
  }

  BoardSim sim(boards);
  const auto request = EncodeIdentifyRequest("fuzz");
  const RequestOutcome outcome = sim.HandleRequest(request);
  PELINOR_FUZZ_CHECK(outcome.kind == RequestKind::IdentifyRequest);
  // Must come before the loop, which pairs reply i with board i by index.
  PELINOR_FUZZ_CHECK(outcome.replies.size() == boards.size());
  nlohmann::json file = nlohmann::json::array();
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const BoardSettings reported = FromReply(outcome.replies[i]);
    PELINOR_FUZZ_CHECK(reported == boards[i]);
    file.push_back(AsFileEntry(reported));
  }

  const BoardConfig again = ParseBoardConfig(file.dump(), "again.json");
  PELINOR_FUZZ_CHECK(again.error.empty());
  // Compares the whole list, so the order of the boards has to survive the round trip too.
  PELINOR_FUZZ_CHECK(again.boards == boards);
}

}  // namespace
}  // namespace pelinor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelinor;
  const fuzz::ExactCopy input(data, size);
  // Only a view into input's block, so input has to outlive the parse.
  const std::string_view text(reinterpret_cast<const char*>(input.Bytes().data()), size);
  const BoardConfig config = ParseBoardConfig(text, kFile);
  if (!config.error.empty()) {
    PELINOR_FUZZ_CHECK(config.boards.empty());
    // The message must start with "fuzz.json: ", the name passed to the parser.
    PELINOR_FUZZ_CHECK(config.error.starts_with(std::string(kFile) + ": "));
    return 0;
  }
  CheckAccepted(config.boards);
  return 0;
}
