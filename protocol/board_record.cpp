#include "protocol/board_record.h"

#include <algorithm>
#include <cstring>

namespace pelinor {

namespace {

// A zero-terminated text from offset on, never past the record's end.
std::string_view TextFrom(const std::array<std::uint8_t, kRecordSize>& bytes, std::size_t offset) {
  const char* begin = reinterpret_cast<const char*>(bytes.data()) + offset;
  const std::size_t room = bytes.size() - offset;
  const void* end = std::memchr(begin, 0, room);
  return {begin,
          end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - begin) : room};
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

std::string BoardRecord::Description() const {
  return std::string(DescriptionView());
}

std::string_view BoardRecord::DescriptionView() const {
  return TextFrom(bytes, record_offset::kDescription);
}

void BoardRecord::SetDescription(std::string_view text) {
  text = text.substr(0, kTextFieldSize);
  auto field = bytes.begin() + static_cast<std::ptrdiff_t>(record_offset::kDescription);
  auto rest = std::copy(text.begin(), text.end(), field);
  std::fill(rest, field + static_cast<std::ptrdiff_t>(kTextFieldSize), std::uint8_t{0});
}

std::string BoardRecord::SenderAddress() const {
  return std::string(TextFrom(bytes, record_offset::kSenderAddress));
}

void BoardRecord::SetSenderAddress(std::string_view dotted) {
  // "255.255.255.255" and its terminator fill at most 16 bytes.
  constexpr std::size_t kMaxSenderText = 15;
  dotted = dotted.substr(0, kMaxSenderText);
  auto out = bytes.begin() + static_cast<std::ptrdiff_t>(record_offset::kSenderAddress);
  out = std::copy(dotted.begin(), dotted.end(), out);
  *out = 0;
}

std::uint32_t BoardRecord::ReadIpv4(std::size_t offset) const {
  // Least significant byte first: the reverse of network byte order.
  std::uint32_t value = 0;
  for (std::size_t i = kIpv4FieldSize; i-- > 0;) value = (value << 8) | bytes[offset + i];
  return value;
}

void BoardRecord::WriteIpv4(std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < kIpv4FieldSize; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

MacAddress BoardRecord::ReadMac(std::size_t offset) const {
  MacAddress mac{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), kMacSize, mac.begin());
  return mac;
}

void BoardRecord::WriteMac(std::size_t offset, const MacAddress& mac) {
  std::copy(mac.begin(), mac.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::string MacText(const MacAddress& mac) {
  std::string text;
  AppendMacText(text, mac);
  return text;
}

void AppendMacText(std::string& out, const MacAddress& mac) {
  char text[kMacTextLength];
  char* next = text;
  for (std::size_t i = 0; i < kMacSize; ++i) {
    if (i != 0) *next++ = ':';
    *next++ = kHexDigits[mac[i] >> 4];
    *next++ = kHexDigits[mac[i] & 0x0F];
  }
  out.append(text, sizeof text);
}

void AppendHexByte(std::string& out, std::uint8_t byte) {
  const char text[2] = {kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
  out.append(text, sizeof text);
}

std::array<std::uint8_t, 4> DottedOctets(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t FromDottedOctets(const std::array<std::uint8_t, 4>& octets) {
  return (std::uint32_t{octets[0]} << 24) | (std::uint32_t{octets[1]} << 16) |
         (std::uint32_t{octets[2]} << 8) | std::uint32_t{octets[3]};
}

std::string DottedText(std::uint32_t value) {
  std::string text;
  WriteDottedText(value, text);
  return text;
}

// By hand rather than through sprintf: it runs for every datagram taken.
void WriteDottedText(std::uint32_t value, std::string& out) {
  char text[16];
  char* next = text;
  for (const std::uint8_t octet : DottedOctets(value)) {
    if (next != text) *next++ = '.';
    if (octet >= 100) *next++ = static_cast<char>('0' + octet / 100);
    if (octet >= 10) *next++ = static_cast<char>('0' + octet / 10 % 10);
    *next++ = static_cast<char>('0' + octet % 10);
  }
  out.assign(text, next);
}

}  // namespace pelinor
