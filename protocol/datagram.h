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

// The kinds' names as the tools print them, from one table; "other" for Other.
std::string_view DatagramKindName(DatagramKind kind);

// Never fails: missing bytes read as zero, extra bytes are ignored, and an
// empty datagram (no type byte) is Other.
DecodedDatagram DecodeDatagram(std::span<const std::uint8_t> datagram,
                               std::string_view senderAddress);
// The same into storage the caller keeps: out ends up equal to what the form
// above returns, whatever it held, and a reply costs the copy of its bytes
// rather than a zeroed record copied over.
void DecodeDatagram(std::span<const std::uint8_t> datagram, std::string_view senderAddress,
                    DecodedDatagram& out);
// Whether the datagram is an IdentityReply, from its type byte alone.
bool IsIdentityReply(std::span<const std::uint8_t> datagram);
// An IdentityReply's record straight into the storage that keeps it (a
// board table's new entry), as DecodeDatagram fills its record: false, and
// `out` untouched, for a datagram of another kind.
bool DecodeIdentityReply(std::span<const std::uint8_t> datagram, std::string_view senderAddress,
                         BoardRecord& out);

// hostName is cut to 79 characters, the most its 80-byte space holds.
std::vector<std::uint8_t> EncodeIdentifyRequest(std::string_view hostName);

std::array<std::uint8_t, kConfigureRequestSize> EncodeConfigureRequest(const BoardRecord& record);

// What a board sends: its whole record after the identify type byte (the
// sender field goes as the record holds it).
std::vector<std::uint8_t> EncodeIdentityReply(const BoardRecord& record);

// A ConfigureAck (with the MAC-changed bit when macChanged) or a BadMacReply:
// the type byte and a MAC. Any other kind has no such form: std::invalid_argument.
std::vector<std::uint8_t> EncodeMacReply(DatagramKind kind, const MacAddress& mac,
                                         bool macChanged = false);

// The two requests a board answers, as the boards read them.
enum class RequestKind { IdentifyRequest, ConfigureRequest, Other };

std::string_view RequestKindName(RequestKind kind);

struct DecodedRequest {
  RequestKind kind = RequestKind::Other;
  // IdentifyRequest: "Request ID from <host>" without its terminator; a view
  // into the datagram that was decoded.
  std::span<const std::uint8_t> text;
  // ConfigureRequest: the configurable prefix of a record; the rest is zero.
  BoardRecord record{};
};

// An identify request is told apart from the identity replies of other boards
// (same type bits, also seen on the board port) by its form: type bits 0,
// "Request ID from " right after the type byte, 18 to 97 bytes, a zero byte last.
bool IsIdentifyRequest(std::span<const std::uint8_t> datagram);

// A configure request is exactly a type byte of kind 1 and the configurable
// prefix. Never fails: anything else is Other.
DecodedRequest DecodeRequest(std::span<const std::uint8_t> datagram);

}  // namespace pelinor
