#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/result.h"

// A system program run with arguments fixed in this program's code, to read
// what the system tells only through it (a firewall's rules). Nothing from
// the user or the environment goes into what runs.
namespace pelinor::posix {

struct CommandOutput {
  int exitStatus = -1;  // the program's status; -1 when a signal ended it
  bool timedOut = false;
  std::string out;  // at most kMostCommandOutput bytes of each stream
  std::string err;
};

inline constexpr std::size_t kMostCommandOutput = 4 * 1024 * 1024;

// Runs program, an absolute path that is never looked up, with args, in an
// environment of its own (LC_ALL=C, a fixed PATH), its input /dev/null; a
// run longer than limit is ended. Fails when it cannot be started.
Result<CommandOutput> RunFixedCommand(const std::string& program,
                                      const std::vector<std::string>& args,
                                      std::chrono::milliseconds limit);

}  // namespace pelinor::posix
