#include "tools/pelinor-board/board_sim.h"

namespace pelinor {

namespace {

// A datagram that is no request is read the way a program reads a reply: the
// kind of its type byte tells what it was meant to be.
std::string WhyIgnored(std::span<const std::uint8_t> datagram) {
  if (datagram.empty()) return "empty datagram ignored";
  const std::string size = std::to_string(datagram.size()) + " bytes";
  switch (DecodeDatagram(datagram, {}).kind) {
    case DatagramKind::IdentityReply:
      if (datagram.size() == kIdentityReplySize) return "identity reply of another board ignored";
      return "type 0 datagram of " + size + " is no identify request; ignored";
    case DatagramKind::ConfigureAck:
      return "configure datagram of " + size + " ignored (a request has " +
             std::to_string(kConfigureRequestSize) + ")";
    case DatagramKind::BadMacReply:
      return "bad-MAC reply of another board ignored";
    case DatagramKind::Other:
      break;
  }
  const int kind = datagram[0] & type_byte::kKindMask;
  return "datagram of unknown type " + std::to_string(kind) + " ignored";
}

}  // namespace

BoardSim::BoardSim(const std::vector<BoardSettings>& boards, bool keepSettings)
    : keepSettings_(keepSettings) {
  records_.reserve(boards.size());
  for (const auto& board : boards) records_.push_back(RecordFromSettings(board));
}

RequestOutcome BoardSim::HandleRequest(std::span<const std::uint8_t> datagram) {
  const DecodedRequest request = DecodeRequest(datagram);
  if (request.kind == RequestKind::IdentifyRequest) return Identify();
  if (request.kind == RequestKind::ConfigureRequest) return Configure(request.record);
  RequestOutcome outcome;
  outcome.notes.push_back(WhyIgnored(datagram));
  return outcome;
}

RequestOutcome BoardSim::Identify() const {
  RequestOutcome outcome;
  outcome.kind = RequestKind::IdentifyRequest;
  outcome.replies.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) {
    outcome.replies.push_back({ReplyKind::IdentityReply, i, EncodeIdentityReply(records_[i])});
  }
  return outcome;
}

RequestOutcome BoardSim::Configure(const BoardRecord& request) {
  RequestOutcome outcome;
  outcome.kind = RequestKind::ConfigureRequest;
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

OutgoingReply BoardSim::ConfigureBoard(std::size_t board, const BoardRecord& request,
                                       std::vector<std::string>& notes) {
  BoardRecord& record = records_[board];
  const MacAddress oldMac = record.Mac();
  const MacAddress newMac = request.NewMac();
  const std::string name = "board " + MacText(oldMac);
  if (!IsUnicastMac(newMac)) {
    notes.push_back(name + " refuses new MAC " + MacText(newMac) + ": not a unicast address");
    return {ReplyKind::BadMacReply, board, EncodeMacReply(DatagramKind::BadMacReply, oldMac)};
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
    record.SetMac(newMac);
    record.SetNewMac(newMac);
  }
  if (request.ResetFlag() != 0) notes.push_back(name + " resets");

  // The acknowledgement names the MAC the board claims from now on (with
  // keepSettings it claims it without taking it, which is the point).
  return {ReplyKind::ConfigureAck, board,
          EncodeMacReply(DatagramKind::ConfigureAck, newMac, macChanged)};
}

}  // namespace pelinor
