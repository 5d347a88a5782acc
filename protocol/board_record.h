#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelinor {

// Where every field of the 186-byte record a board reports about itself lives.
// Nothing outside protocol/ spells these numbers out.
namespace record_offset {
inline constexpr std::size_t kMac = 0;
inline constexpr std::size_t kOctet6 = 6;
inline constexpr std::size_t kIpAddress = 7;
inline constexpr std::size_t kNetMask = 11;
inline constexpr std::size_t kGateway = 15;
inline constexpr std::size_t kNewMac = 19;
inline constexpr std::size_t kResetFlag = 25;
inline constexpr std::size_t kDescription = 26;
inline constexpr std::size_t kSenderAddress = 106;
}  // namespace record_offset

inline constexpr std::size_t kRecordSize = 186;
inline constexpr std::size_t kMacSize = 6;
inline constexpr std::size_t kIpv4FieldSize = 4;
inline constexpr std::size_t kTextFieldSize = 80;
// The bytes of a record that travel back to the board in a configure request.
inline constexpr std::size_t kConfigurablePrefixSize = record_offset::kDescription;

using MacAddress = std::array<std::uint8_t, kMacSize>;

// The record as an exact byte image: bytes the program does not interpret are
// kept so that they go back to the board unchanged.
struct BoardRecord {
  std::array<std::uint8_t, kRecordSize> bytes{};

  MacAddress Mac() const { return ReadMac(record_offset::kMac); }
  void SetMac(const MacAddress& mac) { WriteMac(record_offset::kMac, mac); }
  MacAddress NewMac() const { return ReadMac(record_offset::kNewMac); }
  void SetNewMac(const MacAddress& mac) { WriteMac(record_offset::kNewMac, mac); }

  std::uint8_t Octet6() const { return bytes[record_offset::kOctet6]; }
  void SetOctet6(std::uint8_t value) { bytes[record_offset::kOctet6] = value; }

  // IPv4 fields as their 32-bit value (first dotted octet most significant).
  std::uint32_t IpAddress() const { return ReadIpv4(record_offset::kIpAddress); }
  std::uint32_t NetMask() const { return ReadIpv4(record_offset::kNetMask); }
  std::uint32_t Gateway() const { return ReadIpv4(record_offset::kGateway); }
  void SetIpAddress(std::uint32_t value) { WriteIpv4(record_offset::kIpAddress, value); }
  void SetNetMask(std::uint32_t value) { WriteIpv4(record_offset::kNetMask, value); }
  void SetGateway(std::uint32_t value) { WriteIpv4(record_offset::kGateway, value); }
  bool UsesDhcp() const { return IpAddress() == 0; }

  std::uint8_t ResetFlag() const { return bytes[record_offset::kResetFlag]; }
  void SetResetFlag(std::uint8_t flag) { bytes[record_offset::kResetFlag] = flag; }

  // The board's text up to its first zero byte. A text that fills its whole
  // field runs on into the sender address, whose terminator ends it.
  std::string Description() const;
  // The same text as a view into bytes, for callers that only append it.
  std::string_view DescriptionView() const;
  // Fills the description field with text, cut to the field, and zeros after
  // it. A text of the field's full size has no terminator of its own, as a
  // board may send it; keeping room for one is the caller's choice.
  void SetDescription(std::string_view text);
  std::string SenderAddress() const;
  // Writes the sender's dotted text and its terminator at the sender field;
  // the rest of the field keeps what the board sent.
  void SetSenderAddress(std::string_view dotted);

  std::uint32_t ReadIpv4(std::size_t offset) const;
  void WriteIpv4(std::size_t offset, std::uint32_t value);
  MacAddress ReadMac(std::size_t offset) const;
  void WriteMac(std::size_t offset, const MacAddress& mac);

  friend bool operator==(const BoardRecord&, const BoardRecord&) = default;
};

// "00:0a:1b:2d:3e:4f": two lowercase hex digits a byte, joined by colons.
std::string MacText(const MacAddress& mac);
inline constexpr std::size_t kMacTextLength = 3 * kMacSize - 1;
// The same text appended to out, for writers that build a line in place.
void AppendMacText(std::string& out, const MacAddress& mac);
// Two lowercase hex digits.
void AppendHexByte(std::string& out, std::uint8_t byte);

// The octets of an IPv4 value in dotted order, leftmost first.
std::array<std::uint8_t, 4> DottedOctets(std::uint32_t value);
std::uint32_t FromDottedOctets(const std::array<std::uint8_t, 4>& octets);
// "127.0.0.2": the octets in decimal, joined by dots.
std::string DottedText(std::uint32_t value);
// The same text into out, replacing what it held: for a sender written with
// every datagram taken, into storage kept from one to the next.
void WriteDottedText(std::uint32_t value, std::string& out);

}  // namespace pelinor
