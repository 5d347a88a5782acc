#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/pelinor-cli/output/doctor_report.h"
#include "tools/pelinor-cli/output/terminal_text.h"

namespace pelinor::cli {

// doctor's report as lines a technician reads, in sections: the
// interfaces and the broadcast's route, the searches and who answered
// each, the boards the plain search misses and those outside this host's
// networks with their commands, the firewall, the verdict. Prose is
// wrapped to 80 columns, commands never (they are copied whole). For a
// terminal, what the system named (interfaces, paths, rules) is made safe.
std::string DoctorText(const DoctorReport& report, std::optional<TerminalEncoding> terminal);

// The names of the Windows firewall profiles whose bits are set, in the
// firewall's order.
std::vector<std::string> ProfileNames(std::uint32_t bits);

// The same as one JSON document (fields in docs/pelinor-cli.md).
std::string DoctorJson(const DoctorReport& report);

}  // namespace pelinor::cli
