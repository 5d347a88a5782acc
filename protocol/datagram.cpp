#include "protocol/datagram.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pelinor {

namespace {

// The five kinds the boards and the program exchange, by name.
struct KindNames {
  std::string_view identifyRequest = "IdentifyRequest";
  std::string_view identityReply = "IdentityReply";
  std::string_view configureRequest = "ConfigureRequest";
  std::string_view configureAck = "ConfigureAck";
  std::string_view badMacReply = "BadMacReply";
  std::string_view other = "other";
};
constexpr KindNames kKindNames;

}  // namespace

std::string_view DatagramKindName(DatagramKind kind) {
  switch (kind) {
    case DatagramKind::IdentityReply:
      return kKindNames.identityReply;
    case DatagramKind::ConfigureAck:
      return kKindNames.configureAck;
    case DatagramKind::BadMacReply:
      return kKindNames.badMacReply;
    case DatagramKind::Other:
      break;
  }
  return kKindNames.other;
}

std::string_view RequestKindName(RequestKind kind) {
  switch (kind) {
    case RequestKind::IdentifyRequest:
      return kKindNames.identifyRequest;
    case RequestKind::ConfigureRequest:
      return kKindNames.configureRequest;
    case RequestKind::Other:
      break;
  }
  return kKindNames.other;
}

namespace {

// Copies bytes [first, first + out.size()) of the datagram into out and zeroes
// what the datagram did not carry.
void CopyPadded(std::span<const std::uint8_t> datagram, std::size_t first,
                std::span<std::uint8_t> out) {
  const std::size_t available =
      datagram.size() > first ? std::min(out.size(), datagram.size() - first) : 0;
  if (available != 0) std::memcpy(out.data(), datagram.data() + first, available);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(available), out.end(), std::uint8_t{0});
}

}  // namespace

bool IsIdentityReply(std::span<const std::uint8_t> datagram) {
  return !datagram.empty() && (datagram[0] & type_byte::kKindMask) == type_byte::kIdentify;
}

DecodedDatagram DecodeDatagram(std::span<const std::uint8_t> datagram,
                               std::string_view senderAddress) {
  DecodedDatagram decoded;
  DecodeDatagram(datagram, senderAddress, decoded);
  return decoded;
}

bool DecodeIdentityReply(std::span<const std::uint8_t> datagram, std::string_view senderAddress,
                         BoardRecord& out) {
  if (!IsIdentityReply(datagram)) return false;
  CopyPadded(datagram, 1, out.bytes);
  out.SetSenderAddress(senderAddress);
  return true;
}

void DecodeDatagram(std::span<const std::uint8_t> datagram, std::string_view senderAddress,
                    DecodedDatagram& out) {
  out.macChanged = false;
  if (DecodeIdentityReply(datagram, senderAddress, out.record)) {
    out.kind = DatagramKind::IdentityReply;
    out.mac.fill(0);
    return;
  }
  out.record.bytes.fill(0);
  if (datagram.empty()) {
    out.kind = DatagramKind::Other;
    out.mac.fill(0);
    return;
  }
  switch (datagram[0] & type_byte::kKindMask) {
    case type_byte::kConfigure:
      out.kind = DatagramKind::ConfigureAck;
      CopyPadded(datagram, 1, out.mac);
      out.macChanged = (datagram[0] & type_byte::kMacChangedBit) != 0;
      break;
    case type_byte::kBadMac:
      out.kind = DatagramKind::BadMacReply;
      CopyPadded(datagram, 1, out.mac);
      break;
    default:
      out.kind = DatagramKind::Other;
      out.mac.fill(0);
      break;
  }
}

std::vector<std::uint8_t> EncodeIdentifyRequest(std::string_view hostName) {
  hostName = hostName.substr(0, kHostNameSpace - 1);
  std::vector<std::uint8_t> request;
  request.reserve(1 + kIdentifyPrefix.size() + hostName.size() + 1);
  request.push_back(type_byte::kIdentify);
  request.insert(request.end(), kIdentifyPrefix.begin(), kIdentifyPrefix.end());
  request.insert(request.end(), hostName.begin(), hostName.end());
  request.push_back(0);
  return request;
}

std::array<std::uint8_t, kConfigureRequestSize> EncodeConfigureRequest(const BoardRecord& record) {
  std::array<std::uint8_t, kConfigureRequestSize> request{};
  request[0] = type_byte::kConfigure;
  std::copy_n(record.bytes.begin(), kConfigurablePrefixSize, request.begin() + 1);
  return request;
}

std::vector<std::uint8_t> EncodeIdentityReply(const BoardRecord& record) {
  std::vector<std::uint8_t> reply;
  reply.reserve(kIdentityReplySize);
  reply.push_back(type_byte::kIdentify);
  reply.insert(reply.end(), record.bytes.begin(), record.bytes.end());
  return reply;
}

std::vector<std::uint8_t> EncodeMacReply(DatagramKind kind, const MacAddress& mac,
                                         bool macChanged) {
  std::uint8_t type = 0;
  switch (kind) {
    case DatagramKind::ConfigureAck:
      type =
          macChanged ? (type_byte::kConfigure | type_byte::kMacChangedBit) : type_byte::kConfigure;
      break;
    case DatagramKind::BadMacReply:
      type = type_byte::kBadMac;
      break;
    default:
      throw std::invalid_argument("only a ConfigureAck or a BadMacReply carries a MAC alone");
  }
  std::vector<std::uint8_t> reply{type};
  reply.insert(reply.end(), mac.begin(), mac.end());
  return reply;
}

bool IsIdentifyRequest(std::span<const std::uint8_t> datagram) {
  constexpr std::size_t kMinSize = 1 + kIdentifyPrefix.size() + 1;
  constexpr std::size_t kMaxSize = 1 + kIdentifyPrefix.size() + kHostNameSpace;
  if (datagram.size() < kMinSize || datagram.size() > kMaxSize) return false;
  if ((datagram[0] & type_byte::kKindMask) != type_byte::kIdentify || datagram.back() != 0) {
    return false;
  }
  return std::equal(kIdentifyPrefix.begin(), kIdentifyPrefix.end(), datagram.begin() + 1);
}

DecodedRequest DecodeRequest(std::span<const std::uint8_t> datagram) {
  DecodedRequest decoded;
  if (IsIdentifyRequest(datagram)) {
    decoded.kind = RequestKind::IdentifyRequest;
    decoded.text = datagram.subspan(1, datagram.size() - 2);
  } else if (datagram.size() == kConfigureRequestSize &&
             (datagram[0] & type_byte::kKindMask) == type_byte::kConfigure) {
    decoded.kind = RequestKind::ConfigureRequest;
    CopyPadded(datagram, 1, decoded.record.bytes);
  }
  return decoded;
}

}  // namespace pelinor
