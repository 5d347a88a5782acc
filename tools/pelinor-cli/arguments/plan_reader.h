#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/arguments/option_values.h"

namespace pelinor::cli {

// What one board of a plan is to be given. A value left out (an empty cell,
// a missing column or field) keeps what the board has.
struct SettingsChange {
  std::optional<DottedValue> ip, mask, gateway;
  bool dhcp = false;  // the request carries 0.0.0.0; ip is then not used
  std::optional<MacAddress> newMac;
  bool reset = false;
};

struct PlanRow {
  std::string where;  // "line 3" or "entry 2", for messages
  MacAddress mac{};
  // Which answer is meant when the MAC answered from several senders with
  // different settings; otherwise not looked at.
  std::optional<std::uint32_t> sender;
  SettingsChange change;
};

struct Plan {
  std::string file;
  std::vector<PlanRow> rows;
};

inline constexpr std::size_t kMostPlanRows = 10000;
inline constexpr std::size_t kLargestPlanBytes = 16 * 1024 * 1024;

// A plan as written by `search --csv` or `search --json`, edited. JSON when
// the name ends in .json or the text starts with '[', else CSV. Every row is
// checked; the first fault is the error, naming the file, the line (CSV) or
// entry (JSON, from 1) and the column.
Checked<Plan> ReadPlanText(const std::string& file, std::string_view text);
Checked<Plan> ReadPlanFile(const std::string& file);

}  // namespace pelinor::cli
