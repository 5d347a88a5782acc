// The stand-in boards take any datagram that arrives on their port. A fuzz
// input is a short conversation: each datagram is one length byte and that
// many bytes (the last one takes what is left). After every datagram the
// replies and the boards' new state are checked against a model of the rules,
// and a final identify request shows what the boards now report.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "protocol/datagram.h"
#include "tools/pelinor-board/board_sim.h"

namespace pelinor {
namespace {

// With several boards, one request can change one board while the others must stay as they were,
// and two boards can come to share a MAC.
constexpr std::size_t kBoards = 3;

// The caller makes sure that offset + kMacSize bytes are there; both uses in CheckConfigure follow
// a check of the exact size.
MacAddress MacAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  MacAddress mac{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kMacSize, mac.begin());
  return mac;
}

bool LooksLikeIdentifyRequest(std::span<const std::uint8_t> d) {
  // The shortest request has an empty host name, just its zero; the longest fills kHostNameSpace,
  // zero included. Testing the size first also keeps d[0] and d.back() off an empty datagram.
  const std::size_t minSize = 1 + kIdentifyPrefix.size() + 1;
  const std::size_t maxSize = 1 + kIdentifyPrefix.size() + kHostNameSpace;
  if (d.size() < minSize || d.size() > maxSize) return false;
  if ((d[0] & type_byte::kKindMask) != type_byte::kIdentify || d.back() != 0) return false;
  for (std::size_t i = 0; i < kIdentifyPrefix.size(); ++i) {
    if (d[1 + i] != static_cast<std::uint8_t>(kIdentifyPrefix[i])) return false;
  }
  return true;
}

// The model's rule for a new MAC that a board accepts. Any other one must bring a bad-MAC reply
// and change nothing.
bool Unicast(const MacAddress& mac) {
  constexpr std::uint8_t kGroupBit = 0x01;
  const bool allZero = std::all_of(mac.begin(), mac.end(), [](std::uint8_t b) { return b == 0; });
  return (mac[0] & kGroupBit) == 0 && !allZero;
}

// Copies the records, so the result still shows the old state after the boards have handled a
// request.
std::vector<BoardRecord> Snapshot(const BoardSim& sim) {
  std::vector<BoardRecord> records;
  for (std::size_t i = 0; i < sim.BoardCount(); ++i) records.push_back(sim.Record(i));
  return records;
}

void CheckIdentify(const BoardSim& sim, const RequestOutcome& outcome) {
  PELINOR_FUZZ_CHECK(outcome.replies.size() == sim.BoardCount());
  for (std::size_t i = 0; i < outcome.replies.size(); ++i) {
    const BoardReply& reply = outcome.replies[i];
    PELINOR_FUZZ_CHECK(reply.kind == ReplyKind::IdentityReply && reply.board == i);
    // The size has to be settled first: it makes bytes[0] valid and bounds how far the comparison
    // below reads into the board's record.
    PELINOR_FUZZ_CHECK(reply.bytes.size() == kIdentityReplySize);
    PELINOR_FUZZ_CHECK(reply.bytes[0] == type_byte::kIdentify);
    PELINOR_FUZZ_CHECK(
        std::equal(reply.bytes.begin() + 1, reply.bytes.end(), sim.Record(i).bytes.begin()));
  }
}

// The model of one board taking a configure request meant for it.
BoardRecord Configured(BoardRecord board, const BoardRecord& request) {
  const MacAddress newMac = request.NewMac();
  // Both MAC fields take the new address, so the next identity reply shows it as the current and
  // as the new MAC.
  board.WriteMac(record_offset::kMac, newMac);
  board.SetNewMac(newMac);
  board.SetIpAddress(request.IpAddress());
  // A request for DHCP carries address 0 and leaves the board's mask and gateway as they were.
  if (!request.UsesDhcp()) {
    board.SetNetMask(request.NetMask());
    board.SetGateway(request.Gateway());
  }
  return board;
}

void CheckConfigure(std::span<const std::uint8_t> datagram, const std::vector<BoardRecord>& before,
                    const BoardSim& sim, const RequestOutcome& outcome) {
  BoardRecord request;
  // Skips the type byte. Converse has already checked the size, so the bytes fit in the record,
  // and the request's fields can be read with the record's own accessors.
  std::copy(datagram.begin() + 1, datagram.end(), request.bytes.begin());
  const MacAddress target = MacAt(datagram, 1);
  const MacAddress newMac = request.NewMac();

  std::size_t next = 0;  // replies come in board order, one per board meant
  for (std::size_t i = 0; i < before.size(); ++i) {
    const MacAddress oldMac = before[i].Mac();
    // Judged by the MAC from before the request: a board that took a new one no longer has the
    // target's address in sim. Several boards may match, and each of them must answer.
    if (oldMac != target) {
      PELINOR_FUZZ_CHECK(sim.Record(i) == before[i]);
      continue;
    }
    PELINOR_FUZZ_CHECK(next < outcome.replies.size());
    const BoardReply& reply = outcome.replies[next++];
    PELINOR_FUZZ_CHECK(reply.board == i && reply.bytes.size() == kMacReplySize);
    if (!Unicast(newMac)) {
      PELINOR_FUZZ_CHECK(reply.kind == ReplyKind::BadMacReply);
      // A refusal names the board by the MAC it keeps, whereas the acknowledgement below carries
      // the new one.
      PELINOR_FUZZ_CHECK(reply.bytes[0] == type_byte::kBadMac && MacAt(reply.bytes, 1) == oldMac);
      PELINOR_FUZZ_CHECK(sim.Record(i) == before[i]);
      continue;
    }
    // The changed bit is set only if the MAC really differs; a request that repeats the board's
    // own MAC gets the plain type.
    const std::uint8_t type = newMac != oldMac ? (type_byte::kConfigure | type_byte::kMacChangedBit)
                                               : type_byte::kConfigure;
    PELINOR_FUZZ_CHECK(reply.kind == ReplyKind::ConfigureAck);
    PELINOR_FUZZ_CHECK(reply.bytes[0] == type && MacAt(reply.bytes, 1) == newMac);
    PELINOR_FUZZ_CHECK(sim.Record(i) == Configured(before[i], request));
  }
  // No reply may be left over. When no board has the target MAC, next is still 0 and the list must
  // be empty.
  PELINOR_FUZZ_CHECK(next == outcome.replies.size());
}

// One step of the conversation. The snapshot must be taken before HandleRequest, which changes the
// boards. The model then classifies the datagram from its bytes alone and demands the same kind
// from the simulator.
void Converse(BoardSim& sim, std::span<const std::uint8_t> datagram) {
  const auto before = Snapshot(sim);
  const RequestOutcome outcome = sim.HandleRequest(datagram);

  if (LooksLikeIdentifyRequest(datagram)) {
    PELINOR_FUZZ_CHECK(outcome.kind == RequestKind::IdentifyRequest);
    CheckIdentify(sim, outcome);
    PELINOR_FUZZ_CHECK(Snapshot(sim) == before);
  } else if (datagram.size() == kConfigureRequestSize &&
             (datagram[0] & type_byte::kKindMask) == type_byte::kConfigure) {
    PELINOR_FUZZ_CHECK(outcome.kind == RequestKind::ConfigureRequest);
    CheckConfigure(datagram, before, sim, outcome);
  } else {
    PELINOR_FUZZ_CHECK(outcome.kind == RequestKind::Ignored);
    // An ignored datagram gets no answer, but it must leave a note.
    PELINOR_FUZZ_CHECK(outcome.replies.empty() && !outcome.notes.empty());
    PELINOR_FUZZ_CHECK(Snapshot(sim) == before);
  }
}

}  // namespace
}  // namespace pelinor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelinor;
  // New boards for each input, so a result depends on that input alone and can be replayed.
  BoardSim sim(DefaultBoards(kBoards));
  std::size_t at = 0;
  while (at < size) {
    // Since at < size, the subtraction cannot wrap. The input 03 aa bb asks for three bytes but
    // has two left, so length is 2 and at ends at 3. A length byte of 0 gives an empty datagram
    // and still moves on by one.
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
    const fuzz::ExactCopy datagram(data + at + 1, length);
    Converse(sim, datagram.Bytes());
    at += 1 + length;
  }
  const auto request = EncodeIdentifyRequest("fuzz");
  const fuzz::ExactCopy identify(request.data(), request.size());
  Converse(sim, identify.Bytes());
  return 0;
}
