#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "platform/firewall.h"
#include "platform/host_interfaces.h"
#include "platform/system_services.h"
#include "tools/pelinor-cli/arguments/broadcast_targets.h"
#include "tools/pelinor-cli/output/terminal_text.h"
#include "tools/pelinor-cli/run/steady_tick_clock.h"

namespace pelinor::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure =
    1;                                // no such board, bad-MAC reply, no answer, --verify, --expect
inline constexpr int kExitUsage = 2;  // nothing was sent
// stdout or stderr is a pipe whose reader has gone: ended quietly, with the
// status a shell gives a program that SIGPIPE ended.
inline constexpr int kExitBrokenPipe = 141;

// What a command asks of the endpoint it is given.
struct EndpointSettings {
  // The receive buffer asked for is sized for this many replies at once (0: the usual size).
  std::size_t expectedBoards = 0;
  // The local UDP port to bind (--port); 0: one the system chooses.
  std::uint16_t localPort = 0;
};

// Everything a command reaches outside itself, so tests can put fakes in.
struct CliEnvironment {
  std::function<std::unique_ptr<DatagramEndpoint>(const EndpointSettings&)> makeEndpoint;
  std::function<InterfaceInventory()> readInventory;
  SystemServices& system;
  TickClock& clock;
  std::ostream& out;
  std::ostream& err;
  // Set when the stream is a terminal: the bytes boards chose are then made
  // safe to show (see TerminalSafe), in the terminal's encoding.
  std::optional<TerminalEncoding> outTerminal = std::nullopt;
  std::optional<TerminalEncoding> errTerminal = std::nullopt;
  bool writeFailureTold = false;
  // The time stamps of watch events.
  std::function<std::chrono::system_clock::time_point()> wallClock =
      &std::chrono::system_clock::now;
  // true once the user asked a long-running command to end (Ctrl+C); when
  // not set, watch catches SIGINT and SIGTERM itself.
  std::function<bool()> interrupted = nullptr;
  // The firewall as far as this host can tell, judged for the local port
  // the replies go to; unset where it is not known (the messages then name
  // no rule of this system).
  std::function<FirewallReading(std::optional<std::uint16_t> localPort)> readFirewall = nullptr;
  // The route the system would take to an address; unset where it is not known.
  std::function<Result<Route>(std::uint32_t destination)> routeTo = nullptr;
};

// When stdout or stderr could not be written: the status to end with, after
// one message on stderr for stdout's failure (none for a closed pipe, none
// when stderr itself failed).
std::optional<int> WriteFailure(CliEnvironment& env);

struct CommonSettings {
  std::vector<BroadcastTarget> targets;
  bool fast = false;
  bool verbose = false;
  // Every search lasts this long before "Search Complete".
  int searchSeconds = 5;
  // Only errors on stderr: no search log there, no warnings.
  bool quiet = false;
  int expect = 0;  // boards expected to answer at once (search --expect); 0: not said
  // The local UDP port the endpoint binds (--port); 0: one the system chooses.
  std::uint16_t localPort = 0;
};

}  // namespace pelinor::cli
