#include "protocol/datagram.h"

#include <algorithm>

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

}  // namespace pelinor
