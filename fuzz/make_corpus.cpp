// Writes the seed corpus: a few small datagrams of every kind, well formed and
// at the edges of their lengths. Run it when the formats change, then commit
// what it wrote:  fuzz_make_corpus fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocol/datagram.h"
#include "tools/pelinor-board/board_sim.h"

namespace pelinor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An ip of 0 makes a board on DHCP. The new MAC equals the current one, as in the reply of a board
// that has no change pending.
BoardRecord SampleRecord(std::uint32_t ip, const char* description) {
  constexpr MacAddress kMac = {0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f};
  BoardRecord record;
  record.SetMac(kMac);
  record.SetOctet6(0x5a);
  record.SetIpAddress(ip);
  record.SetNetMask(FromDottedOctets({255, 255, 255, 0}));
  record.SetGateway(FromDottedOctets({198, 18, 0, 1}));
  record.SetNewMac(kMac);
  record.SetDescription(description);
  return record;
}

// The seeds sit at the edges of the forms: a well-formed reply whose type
// byte and length are then bent as the seed needs.
Bytes Bent(Bytes datagram, std::uint8_t type, std::size_t length, std::uint8_t fill) {
  // Needs at least one byte to start with. The resize then cuts the datagram or pads it with fill,
  // so the result has exactly the length asked for.
  datagram[0] = type;
  datagram.resize(length, fill);
  return datagram;
}

Bytes IdentityReply(std::uint8_t type, const BoardRecord& record, std::size_t length) {
  // Padding is 0xee, so bytes that were sent beyond the reply differ from the zeros that decoding
  // puts in place of bytes never sent.
  return Bent(EncodeIdentityReply(record), type, length, 0xee);
}

// Built as an acknowledgement whatever the type, because Bent overwrites the type byte. The same
// builder thus gives bad-MAC replies and types of no known kind.
Bytes MacReply(std::uint8_t type, std::size_t length) {
  const MacAddress mac = {0x00, 0x0a, 0x1b, 0x2d, 0x3e, 0x4f};
  return Bent(EncodeMacReply(DatagramKind::ConfigureAck, mac), type, length, 0);
}

void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(dir);
  // Opening truncates, so a second run replaces a seed of the same name, but seeds that are no
  // longer written stay in the directory. Binary mode keeps a 0x0a byte from being expanded on
  // Windows. The temporary stream closes at the end of the statement.
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void WriteDecodeSeeds(const std::filesystem::path& dir) {
  const auto manual = SampleRecord(FromDottedOctets({198, 18, 0, 10}), "VARKEL-26 rev C");
  const auto dhcp = SampleRecord(0, "VARKEL-26 on DHCP");
  // As many characters as the text field has bytes, which leaves no place for a terminator. The
  // temporary string lives until SampleRecord has returned, so the pointer is good for the whole
  // call.
  const auto fullText =
      SampleRecord(FromDottedOctets({198, 18, 0, 11}), std::string(kTextFieldSize, 'D').c_str());
  Write(dir, "identity_reply.bin", IdentityReply(0x00, manual, kIdentityReplySize));
  Write(dir, "identity_reply_dhcp.bin", IdentityReply(0x00, dhcp, kIdentityReplySize));
  Write(dir, "identity_reply_type_80.bin", IdentityReply(0x80, manual, kIdentityReplySize));
  // 27 bytes are the type byte and the 26 bytes that a configure request sends back.
  Write(dir, "identity_reply_27_bytes.bin", IdentityReply(0x00, manual, 27));
  Write(dir, "identity_reply_300_bytes.bin", IdentityReply(0x00, manual, 300));
  Write(dir, "identity_reply_full_description.bin",
        IdentityReply(0x00, fullText, kIdentityReplySize));
  Write(dir, "configure_ack.bin", MacReply(0x01, kMacReplySize));
  Write(dir, "configure_ack_mac_changed.bin", MacReply(0x81, kMacReplySize));
  // A type byte with no MAC behind it, which has to decode as a MAC of zeros.
  Write(dir, "configure_ack_1_byte.bin", MacReply(0x01, 1));
  Write(dir, "bad_mac_reply.bin", MacReply(0x03, kMacReplySize));
  // Three of the six MAC octets arrive, so the decoded MAC is 00:0a:1b:00:00:00.
  Write(dir, "bad_mac_reply_type_83.bin", MacReply(0x83, 4));
  Write(dir, "other_type_02.bin", MacReply(0x02, kMacReplySize));
  Write(dir, "other_type_7f.bin", MacReply(0x7f, 20));
  Write(dir, "empty.bin", {});
  const auto request = EncodeIdentifyRequest("bench1");
  Write(dir, "identify_request.bin", Bytes(request.begin(), request.end()));
}

// A conversation with the stand-in boards: each datagram after its length byte.
Bytes Conversation(const std::vector<Bytes>& datagrams) {
  Bytes framed;
  for (const auto& datagram : datagrams) {
    // One byte holds the length, so a datagram may have at most 255 bytes. One of 256 would be
    // framed as length 0, and its bytes would be read as further datagrams.
    framed.push_back(static_cast<std::uint8_t>(datagram.size()));
    framed.insert(framed.end(), datagram.begin(), datagram.end());
  }
  return framed;
}

// Starts from the default settings of the board with this zero-based index, so the record's
// current MAC aims the request at that board as long as its MAC is unchanged. An ip of 0 asks for
// DHCP.
Bytes Configure(std::size_t board, std::uint32_t ip, const MacAddress& newMac) {
  BoardRecord record = RecordFromSettings(DefaultBoard(board));
  record.SetIpAddress(ip);
  record.SetNetMask(FromDottedOctets({255, 255, 0, 0}));
  record.SetNewMac(newMac);
  const auto request = EncodeConfigureRequest(record);
  return Bytes(request.begin(), request.end());
}

void WriteBoardSeeds(const std::filesystem::path& dir) {
  const auto identify = EncodeIdentifyRequest("bench1");
  const Bytes request(identify.begin(), identify.end());
  const auto noHost = EncodeIdentifyRequest("");
  const MacAddress mac1 = DefaultBoard(0).mac;
  const MacAddress mac2 = DefaultBoard(1).mac;
  const MacAddress fresh = {0x02, 0x00, 0x00, 0x00, 0x10, 0x01};
  // The first octet is odd, which marks a group address, so the boards must refuse it. The one in
  // fresh, 0x02, is even and acceptable.
  const MacAddress group = {0x01, 0x00, 0x5e, 0x00, 0x00, 0x01};
  const std::uint32_t ip = FromDottedOctets({198, 18, 7, 7});

  Write(dir, "identify.bin", Conversation({request}));
  Write(dir, "identify_no_host.bin", Conversation({Bytes(noHost.begin(), noHost.end())}));
  // The identify request that follows makes the boards report the state the change left behind.
  Write(dir, "configure_then_identify.bin", Conversation({Configure(0, ip, mac1), request}));
  Write(dir, "configure_dhcp.bin", Conversation({Configure(1, 0, mac2)}));
  Write(dir, "configure_new_mac.bin", Conversation({Configure(0, ip, fresh), request}));
  Write(dir, "configure_group_mac.bin", Conversation({Configure(0, ip, group)}));
  // Board 1 takes board 2's MAC; a request for that MAC then reaches both.
  Write(dir, "configure_shared_mac.bin",
        Conversation({Configure(0, ip, mac2), Configure(1, 0, mac2)}));
  auto unknown = Configure(0, ip, fresh);
  // Index 0 is the type byte, so this alters the first octet of the target MAC and leaves the new
  // MAC alone.
  unknown[1] = 0x0e;
  Write(dir, "configure_unknown_mac.bin", Conversation({unknown}));
  auto cut = Configure(0, ip, mac1);
  // One byte short of the exact size that a configure request must have, so the boards must ignore
  // it.
  cut.pop_back();
  Write(dir, "configure_26_bytes.bin", Conversation({cut}));
  const auto reply = IdentityReply(0x00, RecordFromSettings(DefaultBoard(2)), kIdentityReplySize);
  // Three datagrams in a row: a reply sent to the boards as if it were a request, an empty one
  // framed as a single 0, and nine bytes of type 0x05.
  Write(dir, "identity_reply_of_a_board.bin", Conversation({reply, Bytes{}, MacReply(0x05, 9)}));
}

}  // namespace
}  // namespace pelinor

namespace pelinor {
namespace {

Bytes Text(std::uint8_t reader, std::string_view text) {
  // The braces make one element with the value of reader; parentheses would make that many zero
  // bytes.
  Bytes bytes{reader};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// One byte naming the reader (0 MAC, 1 address, 2 seconds, 3 count), then the text.
void WriteCliValueSeeds(const std::filesystem::path& dir) {
  Write(dir, "mac.bin", Text(0, "00:90:E2:1a:2b:3d"));
  // The first octet has a single digit, and hyphens stand where mac.bin has colons.
  Write(dir, "mac_hyphens.bin", Text(0, "0-90-e2-1a-2b-3d"));
  Write(dir, "mac_mixed.bin", Text(0, "00:90-e2:1a:2b:3d"));
  Write(dir, "address.bin", Text(1, " 42.007.+5.0"));
  // The last octet is 32 characters long but its value is only 9, so the length of the text and
  // the range of the number are tried apart.
  Write(dir, "address_long_octet.bin", Text(1, "198.18.0." + std::string(31, '0') + "9"));
  Write(dir, "address_range.bin", Text(1, "198.18.0.256"));
  Write(dir, "seconds.bin", Text(2, "0.5"));
  // Equals 86400, the longest wait that the value target lets a reader accept.
  Write(dir, "seconds_exponent.bin", Text(2, "8.64e4"));
  Write(dir, "count.bin", Text(3, "3"));
  Write(dir, "count_negative.bin", Text(3, "-1"));
  // Reader 4 is the port.
  Write(dir, "port.bin", Text(4, "19999"));
  // One past the largest 16-bit number.
  Write(dir, "port_range.bin", Text(4, "65536"));
  Write(dir, "port_boards.bin", Text(4, "9999"));
}

// Datagrams as two-byte lengths and their bytes.
void Append(Bytes& input, const Bytes& datagram) {
  // Low byte first: a datagram of 300 bytes gets 2c 01. Lengths up to 65535 fit.
  input.push_back(static_cast<std::uint8_t>(datagram.size() & 0xff));
  input.push_back(static_cast<std::uint8_t>(datagram.size() >> 8));
  input.insert(input.end(), datagram.begin(), datagram.end());
}

void WriteTableSeeds(const std::filesystem::path& dir) {
  const auto plain = SampleRecord(FromDottedOctets({198, 18, 0, 10}), "Lab bench");
  // This description holds a terminal escape sequence that sets a title, then a line break and
  // text shaped like the log's own "Response from" line.
  const auto hostile = SampleRecord(FromDottedOctets({198, 18, 0, 11}),
                                    "\x1b]0;title\x07ok\r\nResponse from 1.2.3.4: forged");
  // Comma, quotes and a line break are the characters that CSV has to quote. The bytes after them
  // lie outside printable ASCII, and the space after \xe9 also ends that escape.
  const auto quoting = SampleRecord(0, "a,\"b\"\r\nCaf\xe9 \x9b\x7f");
  Bytes one, mixed;
  Append(one, IdentityReply(0x00, plain, kIdentityReplySize));
  Write(dir, "one_board.bin", one);
  // Two boards come first, then an acknowledgement, a bad-MAC reply and a short datagram of
  // another type, so one input mixes table rows with datagrams that add none.
  Append(mixed, IdentityReply(0x00, hostile, kIdentityReplySize));
  Append(mixed, IdentityReply(0x00, quoting, kIdentityReplySize));
  Append(mixed, MacReply(0x81, kMacReplySize));
  Append(mixed, MacReply(0x03, kMacReplySize));
  Append(mixed, MacReply(0x02, 3));
  Write(dir, "hostile_and_mixed.bin", mixed);
  Write(dir, "empty.bin", {});
}

}  // namespace
}  // namespace pelinor

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_ROOT\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // Each target has a directory of its own because the framings differ: a bare datagram, one-byte
  // lengths, a reader byte before a text, and two-byte lengths. A seed put under another target
  // would be read as something else.
  pelinor::WriteDecodeSeeds(root / "decode_datagram");
  pelinor::WriteBoardSeeds(root / "board_request");
  pelinor::WriteCliValueSeeds(root / "cli_values");
  pelinor::WriteTableSeeds(root / "table_writers");
  return 0;
}
