#pragma once

#include "tools/pelinor-cli/commands/commands.h"

namespace pelinor::cli {

struct WatchSettings {
  CommonSettings common;
  double intervalSeconds = 5;
  int missed = 2;
  bool json = false;
};

// Searches every interval until interrupted, one line per board that
// appeared, changed or stopped answering (JSON Lines with json). Exit 0
// when interrupted, 1 when no socket could be opened.
int RunWatchCommand(const WatchSettings& settings, CliEnvironment& env);

}  // namespace pelinor::cli
