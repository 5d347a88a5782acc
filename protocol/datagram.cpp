#include "protocol/datagram.h"

#include <algorithm>
#include <stdexcept>

namespace pelinor {

namespace {

// Copies bytes [first, first + out.size()) of the datagram into out; what the
// datagram did not carry stays zero.
void CopyPadded(std::span<const std::uint8_t> datagram, std::size_t first,
                std::span<std::uint8_t> out) {
  if (datagram.size() <= first) return;
  const auto available = std::min(out.size(), datagram.size() - first);
  std::copy_n(datagram.begin() + static_cast<std::ptrdiff_t>(first), available, out.begin());
}

}  // namespace

DecodedDatagram DecodeDatagram(std::span<const std::uint8_t> datagram,
                               std::string_view senderAddress) {
  DecodedDatagram decoded;
  if (datagram.empty()) return decoded;

  const std::uint8_t type = datagram[0];
  switch (type & type_byte::kKindMask) {
    case type_byte::kIdentify:
      decoded.kind = DatagramKind::IdentityReply;
      CopyPadded(datagram, 1, decoded.record.bytes);
      decoded.record.SetSenderAddress(senderAddress);
      break;
    case type_byte::kConfigure:
      decoded.kind = DatagramKind::ConfigureAck;
      CopyPadded(datagram, 1, decoded.mac);
      decoded.macChanged = (type & type_byte::kMacChangedBit) != 0;
      break;
    case type_byte::kBadMac:
      decoded.kind = DatagramKind::BadMacReply;
      CopyPadded(datagram, 1, decoded.mac);
      break;
    default:
      break;
  }
  return decoded;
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
