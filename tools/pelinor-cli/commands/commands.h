#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/arguments/option_values.h"
#include "tools/pelinor-cli/run/environment.h"

namespace pelinor::cli {

enum class TableFormat { Log, Json, Csv, Table };

struct SearchSettings {
  CommonSettings common;
  TableFormat format = TableFormat::Log;
  bool raw = false;
  int expect = 0;
};

struct ConfigureSettings {
  CommonSettings common;
  MacAddress mac{};
  std::optional<DottedValue> ip, mask, gateway;
  bool dhcp = false;
  std::optional<MacAddress> newMac;
  bool reset = false;
  double waitSeconds = 5;
  bool verify = false;
  std::optional<std::uint32_t> sender;
  bool force = false;  // send what the checks before sending would stop
};

// Both run with settings already checked; they give the exit status.
int RunSearchCommand(const SearchSettings& settings, CliEnvironment& env);
int RunConfigureCommand(const ConfigureSettings& settings, CliEnvironment& env);

}  // namespace pelinor::cli
