#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "platform/system_services.h"
#include "protocol/board_record.h"
#include "tools/pelinor-cli/broadcast_targets.h"
#include "tools/pelinor-cli/option_values.h"
#include "tools/pelinor-cli/tick_clock.h"

namespace pelinor::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure =
    1;                                // no such board, bad-MAC reply, no answer, --verify, --expect
inline constexpr int kExitUsage = 2;  // nothing was sent

// Everything a command reaches outside itself, so tests can put fakes in.
struct CliEnvironment {
  std::function<std::unique_ptr<DatagramEndpoint>()> makeEndpoint;
  std::function<InterfaceInventory()> readInventory;
  SystemServices& system;
  TickClock& clock;
  std::ostream& out;
  std::ostream& err;
  // The time stamps of watch events.
  std::function<std::chrono::system_clock::time_point()> wallClock =
      &std::chrono::system_clock::now;
  // true once the user asked a long-running command to end (Ctrl+C); when
  // not set, watch catches SIGINT and SIGTERM itself.
  std::function<bool()> interrupted;
};

struct CommonSettings {
  std::vector<BroadcastTarget> targets;
  bool fast = false;
  bool verbose = false;
};

enum class TableFormat { Log, Json, Csv };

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
};

// Both run with settings already checked; they give the exit status.
int RunSearchCommand(const SearchSettings& settings, CliEnvironment& env);
int RunConfigureCommand(const ConfigureSettings& settings, CliEnvironment& env);

}  // namespace pelinor::cli
