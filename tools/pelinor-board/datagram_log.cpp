#include "tools/pelinor-board/datagram_log.h"

#include <algorithm>
#include <cstdio>

#include "protocol/datagram.h"

namespace pelinor {

namespace {

std::string Ipv4Text(std::uint32_t address) { return DottedText(address); }

std::string Size(std::size_t bytes) { return " " + std::to_string(bytes) + " bytes"; }

std::string ConfigureDetails(std::span<const std::uint8_t> datagram) {
  BoardRecord request;
  std::copy(datagram.begin() + 1, datagram.end(), request.bytes.begin());
  std::string text = " mac " + MacText(request.Mac()) + " new-mac " + MacText(request.NewMac());
  text += request.UsesDhcp() ? std::string(" dhcp") : " ip " + DottedText(request.IpAddress());
  text += " mask " + DottedText(request.NetMask()) + " gateway " + DottedText(request.Gateway());
  text += " reset " + std::to_string(request.ResetFlag());
  return text;
}

const char* ReplyName(ReplyKind kind) {
  switch (kind) {
    case ReplyKind::IdentityReply: return "IdentityReply";
    case ReplyKind::ConfigureAck: return "ConfigureAck";
    case ReplyKind::BadMacReply: return "BadMacReply";
  }
  return "reply";
}

}  // namespace

std::string PeerText(const Peer& peer) {
  return Ipv4Text(peer.address) + ":" + std::to_string(peer.port);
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
  switch (kind) {
    case RequestKind::IdentifyRequest:
      // The text without its terminator.
      return line + " IdentifyRequest" + Size(datagram.size()) + " " +
             QuotedBytes(datagram.subspan(1, datagram.size() - 2));
    case RequestKind::ConfigureRequest:
      return line + " ConfigureRequest" + Size(datagram.size()) + ConfigureDetails(datagram);
    case RequestKind::Ignored:
      break;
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
                    const Peer& destination, const BoardReply& reply) {
  std::string line(verb);
  line += line.size() < 4 ? std::string(4 - line.size(), ' ') : std::string(" ");
  if (source) line += Ipv4Text(*source) + " -> ";
  line += PeerText(destination) + " " + ReplyName(reply.kind) + Size(reply.bytes.size());
  MacAddress mac{};
  if (reply.bytes.size() >= 1 + kMacSize) std::copy_n(reply.bytes.begin() + 1, kMacSize, mac.begin());
  line += " board " + MacText(mac);
  if (reply.kind == ReplyKind::ConfigureAck && !reply.bytes.empty()) {
    if ((reply.bytes[0] & type_byte::kMacChangedBit) != 0) line += " mac-changed";
  }
  return line;
}

}  // namespace pelinor
