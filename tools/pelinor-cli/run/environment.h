#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/datagram_endpoint.h"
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

// Everything a command reaches outside itself, so tests can put fakes in.
struct CliEnvironment {
  // The receive buffer asked for is sized for this many replies at once (0: the usual size).
  std::function<std::unique_ptr<DatagramEndpoint>(std::size_t expectedBoards)> makeEndpoint;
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
};

}  // namespace pelinor::cli
