#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What /sys/class/net tells of a link beyond the routing socket: whether it
// is a Wi-Fi one, its device type, a TUN device's flags, whether hardware
// is behind it. Every reader may read it.
namespace pelinor::posix {

struct SysfsLinkFacts {
  std::string devType;  // DEVTYPE= of uevent: "wlan", "bridge", "vlan"; empty when none
  bool wireless = false;
  std::optional<unsigned> tunFlags;
  bool virtualDevice = false;

  friend bool operator==(const SysfsLinkFacts&, const SysfsLinkFacts&) = default;
};

// The facts of /sys/class/net/NAME under root ("/sys"), when that entry is
// this link: /sys shows the links of the network namespace that mounted it,
// which need not be this process's, so its IFINDEX and hardware address
// must be the ones the routing socket gave. nullopt when they are not, or
// there is no such entry.
std::optional<SysfsLinkFacts> ReadSysfsLink(const std::string& root, const std::string& name,
                                            std::uint32_t index,
                                            const std::vector<std::uint8_t>& hardwareAddress);

// KEY=value of a uevent file's text; nullopt when the key is not there.
std::optional<std::string> UeventValue(std::string_view uevent, std::string_view key);
// A number as sysfs writes one ("1\n", "0x1802\n"); nullopt for anything else.
std::optional<unsigned> SysfsNumber(std::string_view text);
// "be:1f:6f:a5:4f:49", as /sys/class/net/NAME/address has it.
std::string HardwareAddressText(const std::vector<std::uint8_t>& bytes);

}  // namespace pelinor::posix
