#include "tools/pelinor-board/board_sim.h"

#include <algorithm>

#include "protocol/datagram.h"

namespace pelinor {

namespace {

constexpr std::size_t kMinIdentifySize = 1 + kIdentifyPrefix.size() + 1;
constexpr std::size_t kMaxIdentifySize = 1 + kIdentifyPrefix.size() + kHostNameSpace;

std::uint8_t Kind(std::span<const std::uint8_t> datagram) {
  return static_cast<std::uint8_t>(datagram[0] & type_byte::kKindMask);
}

std::vector<std::uint8_t> MacReply(std::uint8_t type, const MacAddress& mac) {
  std::vector<std::uint8_t> bytes{type};
  bytes.insert(bytes.end(), mac.begin(), mac.end());
  return bytes;
}

std::string WhyIgnored(std::span<const std::uint8_t> datagram) {
  if (datagram.empty()) return "empty datagram ignored";
  const std::string size = std::to_string(datagram.size()) + " bytes";
  switch (Kind(datagram)) {
    case type_byte::kIdentify:
      if (datagram.size() == kIdentityReplySize) return "identity reply of another board ignored";
      return "type 0 datagram of " + size + " is no identify request; ignored";
    case type_byte::kConfigure:
      return "configure datagram of " + size + " ignored (a request has " +
             std::to_string(kConfigureRequestSize) + ")";
    case type_byte::kBadMac:
      return "bad-MAC reply of another board ignored";
    default:
      return "datagram of unknown type " + std::to_string(Kind(datagram)) + " ignored";
  }
}

}  // namespace

bool IsIdentifyRequest(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < kMinIdentifySize || datagram.size() > kMaxIdentifySize) return false;
  if (Kind(datagram) != type_byte::kIdentify || datagram.back() != 0) return false;
  return std::equal(kIdentifyPrefix.begin(), kIdentifyPrefix.end(), datagram.begin() + 1);
}

BoardSim::BoardSim(const std::vector<BoardSettings>& boards, bool keepSettings)
    : keepSettings_(keepSettings) {
  records_.reserve(boards.size());
  for (const auto& board : boards) records_.push_back(RecordFromSettings(board));
}

RequestOutcome BoardSim::HandleRequest(std::span<const std::uint8_t> datagram) {
  if (IsIdentifyRequest(datagram)) return Identify();
  if (datagram.size() == kConfigureRequestSize && Kind(datagram) == type_byte::kConfigure) {
    return Configure(datagram);
  }
  RequestOutcome outcome;
  outcome.notes.push_back(WhyIgnored(datagram));
  return outcome;
}

RequestOutcome BoardSim::Identify() const {
  RequestOutcome outcome;
  outcome.kind = RequestKind::IdentifyRequest;
  outcome.replies.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) {
    BoardReply reply{ReplyKind::IdentityReply, i, {}};
    reply.bytes.reserve(kIdentityReplySize);
    reply.bytes.push_back(type_byte::kIdentify);
    reply.bytes.insert(reply.bytes.end(), records_[i].bytes.begin(), records_[i].bytes.end());
    outcome.replies.push_back(std::move(reply));
  }
  return outcome;
}

RequestOutcome BoardSim::Configure(std::span<const std::uint8_t> datagram) {
  RequestOutcome outcome;
  outcome.kind = RequestKind::ConfigureRequest;
  // The request carries the first bytes of a record; reading them as one keeps
  // every offset in the protocol layer.
  BoardRecord request;
  std::copy(datagram.begin() + 1, datagram.end(), request.bytes.begin());

  // Two boards can share a MAC after one of them took the other's; on a real
  // network both would take the request, so both do here.
  const MacAddress target = request.Mac();
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].Mac() == target) {
      outcome.replies.push_back(ConfigureBoard(i, request, outcome.notes));
    }
  }
  if (outcome.replies.empty()) {
    outcome.notes.push_back("no board has MAC " + MacText(target) + "; request ignored");
  }
  return outcome;
}

BoardReply BoardSim::ConfigureBoard(std::size_t board, const BoardRecord& request,
                                    std::vector<std::string>& notes) {
  BoardRecord& record = records_[board];
  const MacAddress oldMac = record.Mac();
  const MacAddress newMac = request.NewMac();
  const std::string name = "board " + MacText(oldMac);
  if (!IsUnicastMac(newMac)) {
    notes.push_back(name + " refuses new MAC " + MacText(newMac) + ": not a unicast address");
    return {ReplyKind::BadMacReply, board, MacReply(type_byte::kBadMac, oldMac)};
  }

  const bool macChanged = newMac != oldMac;
  if (keepSettings_) {
    notes.push_back(name + " acknowledges but keeps its settings");
  } else {
    // Under DHCP the mask and gateway come from the DHCP server, which for a
    // stand-in board means: they stay what they were.
    if (request.UsesDhcp()) {
      record.SetIpAddress(0);
    } else {
      record.SetIpAddress(request.IpAddress());
      record.SetNetMask(request.NetMask());
      record.SetGateway(request.Gateway());
    }
    record.WriteMac(record_offset::kMac, newMac);
    record.SetNewMac(newMac);
  }
  if (request.ResetFlag() != 0) notes.push_back(name + " resets");

  std::uint8_t type = type_byte::kConfigure;
  if (macChanged) type |= type_byte::kMacChangedBit;
  // The acknowledgement names the MAC the board claims from now on (with
  // keepSettings it claims it without taking it, which is the point).
  return {ReplyKind::ConfigureAck, board, MacReply(type, newMac)};
}

}  // namespace pelinor
