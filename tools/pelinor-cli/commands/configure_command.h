#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/arguments/option_values.h"
#include "tools/pelinor-cli/commands/command_declaration.h"
#include "tools/pelinor-cli/run/environment.h"

namespace pelinor::cli {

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
  bool force = false;   // send what the checks before sending would stop
  bool dryRun = false;  // show the request instead of sending it
};

// Runs with settings already checked; gives the exit status.
int RunConfigureCommand(const ConfigureSettings& settings, CliEnvironment& env);

// configure on the command line: its options and their checks (configure_options.cpp).
std::unique_ptr<CommandDeclaration> ConfigureDeclaration();

}  // namespace pelinor::cli
