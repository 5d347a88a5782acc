#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "protocol/board_record.h"

namespace pelinor::cli {

// A value read from the command line, or the message that says why not.
template <typename T>
using Checked = Result<T>;

using DottedValue = std::array<std::int32_t, 4>;

// "A.B.C.D", each octet read by the configuration dialog's rules (so " 7",
// "007" and "+5" pass, "-0", "" and "12a" do not) and kept in 0..255.
// Messages name the option and the value.
Checked<DottedValue> ReadDottedOption(std::string_view option, std::string_view text);

// Six groups of one or two hexadecimal digits (either case) joined by ':'
// or '-', e.g. 00:90:E2:1a:2b:3d.
Checked<MacAddress> ReadMacOption(std::string_view option, std::string_view text);

// Seconds to wait for an answer: a decimal number above 0, at most a day.
Checked<double> ReadSecondsOption(std::string_view option, std::string_view text);

// An address to send to or to be answered from: A.B.C.D read as an octet
// option is, not 0.0.0.0. Gives the value in host order.
Checked<std::uint32_t> ReadAddressOption(std::string_view option, std::string_view text);

// A count of boards: a decimal integer from 0 up.
Checked<int> ReadCountOption(std::string_view option, std::string_view text);

// The local UDP port the endpoint is bound to: a decimal integer from 1 to
// 65535, or 0 for one the system chooses. The boards' own port is refused:
// bound to it, the program would hear its own requests as answers.
Checked<std::uint16_t> ReadPortOption(std::string_view option, std::string_view text);

}  // namespace pelinor::cli
