#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelinor {

// The value fields of the configuration dialog, as a plain record.
struct ConfigFormValues {
  std::array<std::int32_t, 4> gatewayOctet{0, 0, 0, 0};  // dotted order, leftmost first
  std::array<std::int32_t, 4> ipOctet{0, 0, 0, 0};
  std::array<std::int32_t, 4> maskOctet{0, 0, 0, 0};
  std::int32_t useManual = -1;           // 0 DHCP, 1 manual, -1 neither radio button ticked
  std::array<std::string, 6> macText{};  // hexadecimal text, first octet first
  std::int32_t resetCheck = 0;
  std::int32_t defaultsCheck = 0;
  std::int32_t allowMacChange = 0;

  friend bool operator==(const ConfigFormValues&, const ConfigFormValues&) = default;
};

}  // namespace pelinor
