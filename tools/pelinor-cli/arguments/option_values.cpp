#include "tools/pelinor-cli/arguments/option_values.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "protocol/datagram.h"
#include "text_rules/form_text.h"

namespace pelinor::cli {

namespace {

constexpr double kLongestWaitSeconds = 24 * 60 * 60;
// The dialog reads no further into an octet than this; the command line
// refuses a longer one rather than act on a part of it.
constexpr std::size_t kLongestOctetText = 31;

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string Prefix(std::string_view option, std::string_view text) {
  return std::string(option) + " " + Quoted(text) + ": ";
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

Checked<DottedValue> ReadDottedOption(std::string_view option, std::string_view text) {
  const auto parts = Split(text, '.');
  if (parts.size() != 4) {
    return Checked<DottedValue>::Fail(Prefix(option, text) +
                                      "expected four octets A.B.C.D, e.g. 198.18.0.50");
  }
  DottedValue octets{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string where =
        Prefix(option, text) + "octet " + std::to_string(i + 1) + " " + Quoted(parts[i]) + ": ";
    if (parts[i].size() > kLongestOctetText) {
      return Checked<DottedValue>::Fail(where + "longer than " + std::to_string(kLongestOctetText) +
                                        " characters");
    }
    const auto number = ReadDialogInteger(parts[i]);
    if (!number) return Checked<DottedValue>::Fail(where + std::string(kNotAnIntegerMessage));
    if (*number < 0 || *number > 255) {
      return Checked<DottedValue>::Fail(where + std::string(kOctetRangeMessage));
    }
    octets[i] = *number;
  }
  return Checked<DottedValue>::Ok(octets);
}

Checked<MacAddress> ReadMacOption(std::string_view option, std::string_view text) {
  const char separator = text.find('-') != std::string_view::npos ? '-' : ':';
  const auto parts = Split(text, separator);
  const auto fail = [&] {
    return Checked<MacAddress>::Fail(
        Prefix(option, text) +
        "expected a MAC address of six hexadecimal bytes, e.g. 00:90:e2:1a:2b:3d");
  };
  if (parts.size() != kMacSize) return fail();
  MacAddress mac{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty() || parts[i].size() > 2) return fail();
    int value = 0;
    for (const char c : parts[i]) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return fail();
      value = value * 16 + digit;
    }
    mac[i] = static_cast<std::uint8_t>(value);
  }
  return Checked<MacAddress>::Ok(mac);
}

Checked<double> ReadSecondsOption(std::string_view option, std::string_view text) {
  double seconds = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(seconds) ||
      seconds <= 0 || seconds > kLongestWaitSeconds) {
    return Checked<double>::Fail(Prefix(option, text) +
                                 "expected a number of seconds above 0 and at most 86400, e.g. 5");
  }
  return Checked<double>::Ok(seconds);
}

Checked<std::uint32_t> ReadAddressOption(std::string_view option, std::string_view text) {
  const auto octets = ReadDottedOption(option, text);
  if (!octets) return Checked<std::uint32_t>::Fail(octets.Error());
  std::uint32_t address = 0;
  for (const std::int32_t octet : *octets) {
    address = (address << 8) | static_cast<std::uint32_t>(octet);
  }
  if (address == 0) {
    return Checked<std::uint32_t>::Fail(Prefix(option, text) +
                                        "not an address a board can be reached at");
  }
  return Checked<std::uint32_t>::Ok(address);
}

Checked<int> ReadCountOption(std::string_view option, std::string_view text) {
  int count = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, count);
  if (text.empty() || error != std::errc() || stop != end || count < 0) {
    return Checked<int>::Fail(Prefix(option, text) + "expected a whole number from 0 up, e.g. 3");
  }
  return Checked<int>::Ok(count);
}

Checked<std::uint16_t> ReadPortOption(std::string_view option, std::string_view text) {
  constexpr int kHighestPort = 65535;
  int port = -1;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  if (text.empty() || error != std::errc() || stop != end || port < 0 || port > kHighestPort) {
    return Checked<std::uint16_t>::Fail(
        Prefix(option, text) +
        "expected a UDP port from 1 to 65535 (0: one the system chooses), e.g. 19999");
  }
  if (port == kBoardPort) {
    return Checked<std::uint16_t>::Fail(
        Prefix(option, text) +
        "the boards' own port: bound to it, this program would take its own requests for "
        "answers; choose another, e.g. 19999");
  }
  return Checked<std::uint16_t>::Ok(static_cast<std::uint16_t>(port));
}

}  // namespace pelinor::cli
