// Any bytes at all may arrive on the port; decoding them must never read past
// the datagram, and what it yields must follow from the bytes alone.
#include <algorithm>
#include <array>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "protocol/datagram.h"

namespace pelinor {
namespace {

// Senders the socket layer can report, the longest dotted text among them.
constexpr std::array<std::string_view, 4> kSenders = {"127.0.0.2", "255.255.255.255", "10.0.0.1",
                                                      "198.18.200.7"};

// Byte i of the datagram, or zero where it carried none.
std::uint8_t At(std::span<const std::uint8_t> datagram, std::size_t i) {
  return i < datagram.size() ? datagram[i] : 0;
}

BoardRecord ExpectedRecord(std::span<const std::uint8_t> datagram, std::string_view sender) {
  BoardRecord record;
  for (std::size_t i = 0; i < kRecordSize; ++i) record.bytes[i] = At(datagram, 1 + i);
  std::size_t at = record_offset::kSenderAddress;
  for (char c : sender) record.bytes[at++] = static_cast<std::uint8_t>(c);
  record.bytes[at] = 0;
  return record;
}

MacAddress ExpectedMac(std::span<const std::uint8_t> datagram) {
  MacAddress mac{};
  for (std::size_t i = 0; i < kMacSize; ++i) mac[i] = At(datagram, 1 + i);
  return mac;
}

void CheckIdentityReply(std::span<const std::uint8_t> datagram, std::string_view sender,
                        const DecodedDatagram& decoded) {
  const BoardRecord expected = ExpectedRecord(datagram, sender);
  PELINOR_FUZZ_CHECK(decoded.record == expected);

  // What goes back to the board is exactly the first 26 bytes it sent.
  const auto request = EncodeConfigureRequest(decoded.record);
  PELINOR_FUZZ_CHECK(request[0] == type_byte::kConfigure);
  for (std::size_t i = 0; i < kConfigurablePrefixSize; ++i) {
    PELINOR_FUZZ_CHECK(request[1 + i] == At(datagram, 1 + i));
  }

  // The description ends at the first zero from its offset on; the sender's
  // terminator guarantees one inside the record.
  const auto begin = expected.bytes.begin() + record_offset::kDescription;
  const auto end = std::find(begin, expected.bytes.end(), std::uint8_t{0});
  PELINOR_FUZZ_CHECK(end != expected.bytes.end());
  PELINOR_FUZZ_CHECK(decoded.record.Description() == std::string(begin, end));
  PELINOR_FUZZ_CHECK(decoded.record.SenderAddress() == sender);
}

}  // namespace
}  // namespace pelinor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelinor;
  const fuzz::ExactCopy copy(data, size);
  const auto datagram = copy.Bytes();
  const std::string_view sender = kSenders[size % kSenders.size()];

  const DecodedDatagram decoded = DecodeDatagram(datagram, sender);

  if (datagram.empty()) {
    PELINOR_FUZZ_CHECK(decoded.kind == DatagramKind::Other);
    return 0;
  }
  const std::uint8_t type = datagram[0];
  switch (type & type_byte::kKindMask) {
    case type_byte::kIdentify:
      PELINOR_FUZZ_CHECK(decoded.kind == DatagramKind::IdentityReply);
      CheckIdentityReply(datagram, sender, decoded);
      break;
    case type_byte::kConfigure:
      PELINOR_FUZZ_CHECK(decoded.kind == DatagramKind::ConfigureAck);
      PELINOR_FUZZ_CHECK(decoded.mac == ExpectedMac(datagram));
      PELINOR_FUZZ_CHECK(decoded.macChanged == ((type & type_byte::kMacChangedBit) != 0));
      break;
    case type_byte::kBadMac:
      PELINOR_FUZZ_CHECK(decoded.kind == DatagramKind::BadMacReply);
      PELINOR_FUZZ_CHECK(decoded.mac == ExpectedMac(datagram));
      break;
    default:
      PELINOR_FUZZ_CHECK(decoded.kind == DatagramKind::Other);
      break;
  }
  return 0;
}
