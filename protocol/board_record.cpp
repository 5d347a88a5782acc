#include "protocol/board_record.h"

#include <algorithm>
#include <cstdio>

namespace pelinor {

namespace {

// Reads a zero-terminated text from offset on, never past the record's end.
std::string TextFrom(const std::array<std::uint8_t, kRecordSize>& bytes, std::size_t offset) {
  auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  auto end = std::find(begin, bytes.end(), std::uint8_t{0});
  return std::string(begin, end);
}

}  // namespace

std::string BoardRecord::Description() const {
  return TextFrom(bytes, record_offset::kDescription);
}

void BoardRecord::SetDescription(std::string_view text) {
  text = text.substr(0, kTextFieldSize);
  auto field = bytes.begin() + static_cast<std::ptrdiff_t>(record_offset::kDescription);
  auto rest = std::copy(text.begin(), text.end(), field);
  std::fill(rest, field + static_cast<std::ptrdiff_t>(kTextFieldSize), std::uint8_t{0});
}

std::string BoardRecord::SenderAddress() const {
  return TextFrom(bytes, record_offset::kSenderAddress);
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
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  return text;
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
  const auto o = DottedOctets(value);
  return std::to_string(o[0]) + '.' + std::to_string(o[1]) + '.' + std::to_string(o[2]) + '.' +
         std::to_string(o[3]);
}

}  // namespace pelinor
