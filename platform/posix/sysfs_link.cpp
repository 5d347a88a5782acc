/*
 * Reads what sysfs says of one network link and gives it out only once the entry is shown to be
 * the link the caller means. The uevent text is read once and serves both the identity check and
 * the device type. The index is compared first, then the hardware address if there is one, and
 * only then are the remaining facts gathered. A missing optional file leaves its fact at the
 * default instead of failing the whole read.
 */
#include "platform/posix/sysfs_link.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "protocol/board_record.h"

namespace pelinor::posix {

namespace {

// sysfs files are a page at most.
constexpr std::size_t kMostBytes = 4096;

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(kMostBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail bit, yet gcount still holds the bytes
  // that arrived, so the count decides the length, not the stream's state.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::string_view TrimmedLine(std::string_view text) {
  const std::size_t end = text.find('\n');
  if (end != std::string_view::npos) text = text.substr(0, end);
  return text;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// A name the kernel gave is never a path, but one read from elsewhere could be.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::optional<std::string> UeventValue(std::string_view uevent, std::string_view key) {
  while (!uevent.empty()) {
    const std::size_t end = uevent.find('\n');
    const std::string_view line = uevent.substr(0, end);
    // The '=' must follow the key at once, so "DEVTYPE" does not match a line "DEVTYPE2=x". The
    // size test comes first because it keeps the index within the line.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
      return std::string(line.substr(key.size() + 1));
    }
    if (end == std::string_view::npos) break;
    uevent.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::optional<unsigned> SysfsNumber(std::string_view text) {
  text = TrimmedLine(text);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // from_chars takes no "0x" prefix, so it is cut off here: "0x1802\n" is read as "1802" in base
    // 16, giving 6146. A bare "0x" stays decimal and is refused below, since parsing stops at the
    // 'x'.
    base = 16;
    text.remove_prefix(2);
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string HardwareAddressText(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ':';
    AppendHexByte(text, byte);
  }
  return text;
}

std::optional<SysfsLinkFacts> ReadSysfsLink(const std::string& root, const std::string& name,
                                            std::uint32_t index,
                                            const std::vector<std::uint8_t>& hardwareAddress) {
  if (!PlainName(name)) return std::nullopt;
  const std::filesystem::path link = std::filesystem::path(root) / "class" / "net" / name;
  const auto uevent = ReadSmallFile(link / "uevent");
  if (!uevent) return std::nullopt;
  const auto ueventIndex = UeventValue(*uevent, "IFINDEX");
  // An unreadable number gives an empty optional, which never equals index, so it is refused like
  // a wrong one.
  if (!ueventIndex || SysfsNumber(*ueventIndex) != index) return std::nullopt;
  // A link without a hardware address is matched by its index alone.
  if (!hardwareAddress.empty()) {
    const auto address = ReadSmallFile(link / "address");
    if (!address || TrimmedLine(*address) != HardwareAddressText(hardwareAddress)) {
      return std::nullopt;
    }
  }
  SysfsLinkFacts facts;
  facts.devType = UeventValue(*uevent, "DEVTYPE").value_or("");
  facts.wireless = Exists(link / "wireless") || Exists(link / "phy80211");
  if (const auto flags = ReadSmallFile(link / "tun_flags")) facts.tunFlags = SysfsNumber(*flags);
  std::error_code failed;
  const std::filesystem::path device = std::filesystem::read_symlink(link, failed);
  // The link's target is searched as written, without resolving it: "../../devices/virtual/net/lo"
  // counts as virtual. An entry that is not a symbolic link makes the read fail and leaves this
  // false.
  facts.virtualDevice =
      !failed && device.generic_string().find("/devices/virtual/") != std::string::npos;
  return facts;
}

}  // namespace pelinor::posix
