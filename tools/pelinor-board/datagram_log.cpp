#include "tools/pelinor-board/datagram_log.h"

#include <algorithm>
#include <cstdio>

#include "protocol/datagram.h"

namespace pelinor {

namespace {

std::string Size(std::size_t bytes) {
  return " " + std::to_string(bytes) + " bytes";
}

std::string ConfigureDetails(const BoardRecord& request) {
  std::string text = " mac " + MacText(request.Mac()) + " new-mac " + MacText(request.NewMac());
  text += request.UsesDhcp() ? std::string(" dhcp") : " ip " + DottedText(request.IpAddress());
  text += " mask " + DottedText(request.NetMask()) + " gateway " + DottedText(request.Gateway());
  text += " reset " + std::to_string(request.ResetFlag());
  return text;
}

std::string_view ReplyName(ReplyKind kind) {
  switch (kind) {
    case ReplyKind::IdentityReply:
      return DatagramKindName(DatagramKind::IdentityReply);
    case ReplyKind::ConfigureAck:
      return DatagramKindName(DatagramKind::ConfigureAck);
    case ReplyKind::BadMacReply:
      return DatagramKindName(DatagramKind::BadMacReply);
  }
  return "reply";
}

}  // namespace

std::string PeerText(const Peer& peer) {
  return DottedText(peer.address) + ":" + std::to_string(peer.port);
}

std::string QuotedBytes(std::span<const std::uint8_t> bytes) {
  std::string text = "\"";
  for (const std::uint8_t byte : bytes) {
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      text += escaped;
    }
  }
  return text + "\"";
}

std::string InLine(const Peer& sender, std::span<const std::uint8_t> datagram, RequestKind kind) {
  std::string line = "in  " + PeerText(sender);
  // The kind the caller found decides the form, so the lines of a request
  // the boards handled and of one they ignored never disagree with the handling.
  const DecodedRequest request = DecodeRequest(datagram);
  if (kind == RequestKind::IdentifyRequest && request.kind == kind) {
    return line + " " + std::string(RequestKindName(kind)) + Size(datagram.size()) + " " +
           QuotedBytes(request.text);
  }
  if (kind == RequestKind::ConfigureRequest && request.kind == kind) {
    return line + " " + std::string(RequestKindName(kind)) + Size(datagram.size()) +
           ConfigureDetails(request.record);
  }
  line += " datagram" + Size(datagram.size());
  if (!datagram.empty()) {
    char type[8];
    std::snprintf(type, sizeof type, "0x%02x", datagram[0]);
    line += " type " + std::string(type);
  }
  return line;
}

std::string OutLine(std::string_view verb, std::optional<std::uint32_t> source,
                    const Peer& destination, const OutgoingReply& reply) {
  std::string line(verb);
  line += line.size() < 4 ? std::string(4 - line.size(), ' ') : std::string(" ");
  if (source) line += DottedText(*source) + " -> ";
  line +=
      PeerText(destination) + " " + std::string(ReplyName(reply.kind)) + Size(reply.bytes.size());
  const DecodedDatagram sent = DecodeDatagram(reply.bytes, {});
  const MacAddress mac = sent.kind == DatagramKind::IdentityReply ? sent.record.Mac() : sent.mac;
  line += " board " + MacText(mac);
  if (reply.kind == ReplyKind::ConfigureAck && sent.macChanged) line += " mac-changed";
  return line;
}

}  // namespace pelinor
