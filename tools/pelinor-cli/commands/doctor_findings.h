#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host_interfaces.h"
#include "tools/pelinor-cli/output/doctor_report.h"

namespace pelinor::cli {

// What doctor makes of its searches. Each function reads the report as
// far as it is filled and gives its part of it.

// Every board that answered any search, in the order first heard: which
// searches it answered, whether the plain one reached it and, when not,
// the option that does; whether its address is outside this host's
// networks and, when it is (and it is no stand-in board), the commands
// that bring board and host into one network.
std::vector<DoctorBoard> FindBoards(const DoctorReport& report);

// The lowest address of the network of `address` and `mask` that is
// neither its network's nor its broadcast address nor in `taken`; nothing
// when there is none (a network of one or two addresses, or all taken).
std::optional<std::uint32_t> FreeAddress(std::uint32_t address, std::uint32_t mask,
                                         const std::set<std::uint32_t>& taken);

// The short verdict at the end, a line each: what answered where and the
// option that finds it, the boards to bring in, the stand-in boards, a
// search that may have been too short; when nothing answered, the causes
// this host shows, a rule to add on a line of its own.
std::vector<VerdictLine> DoctorVerdict(const DoctorReport& report);

}  // namespace pelinor::cli
