#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/board_record.h"

namespace pelinor {

inline constexpr std::uint16_t kBoardPort = 9999;
// Longest datagram the program reads; a longer one is dropped whole.
inline constexpr std::size_t kMaxDatagramSize = 1500;
inline constexpr std::size_t kHostNameSpace = 80;  // including the terminator
inline constexpr std::size_t kConfigureRequestSize = 1 + kConfigurablePrefixSize;
inline constexpr std::size_t kIdentityReplySize = 1 + kRecordSize;
inline constexpr std::size_t kMacReplySize = 1 + kMacSize;
inline constexpr std::string_view kIdentifyPrefix = "Request ID from ";

// The type byte: its low seven bits give the kind; bit 7 is the MAC-changed
// bit of a configure acknowledgement and means nothing in the other kinds.
namespace type_byte {
inline constexpr std::uint8_t kKindMask = 0x7F;
inline constexpr std::uint8_t kMacChangedBit = 0x80;
inline constexpr std::uint8_t kIdentify = 0;   // request from us, reply from a board
inline constexpr std::uint8_t kConfigure = 1;  // request from us, acknowledgement from a board
inline constexpr std::uint8_t kBadMac = 3;
}  // namespace type_byte

enum class DatagramKind { IdentityReply, ConfigureAck, BadMacReply, Other };

struct DecodedDatagram {
  DatagramKind kind = DatagramKind::Other;
  BoardRecord record{};     // IdentityReply only, sender address filled in
  MacAddress mac{};         // ConfigureAck and BadMacReply
  bool macChanged = false;  // ConfigureAck only
};

// Never fails: missing bytes read as zero, extra bytes are ignored, and an
// empty datagram (no type byte) is Other.
DecodedDatagram DecodeDatagram(std::span<const std::uint8_t> datagram,
                               std::string_view senderAddress);
// The same into storage the caller keeps: out ends up equal to what the form
// above returns, whatever it held, and a reply costs the copy of its bytes
// rather than a zeroed record copied over.
void DecodeDatagram(std::span<const std::uint8_t> datagram, std::string_view senderAddress,
                    DecodedDatagram& out);

// hostName is cut to 79 characters, the most its 80-byte space holds.
std::vector<std::uint8_t> EncodeIdentifyRequest(std::string_view hostName);

std::array<std::uint8_t, kConfigureRequestSize> EncodeConfigureRequest(const BoardRecord& record);

}  // namespace pelinor
