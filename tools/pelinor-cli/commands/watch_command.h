#pragma once

#include <memory>

#include "tools/pelinor-cli/commands/command_declaration.h"
#include "tools/pelinor-cli/run/environment.h"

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

// watch on the command line: its options and their checks (watch_options.cpp).
std::unique_ptr<CommandDeclaration> WatchDeclaration();

}  // namespace pelinor::cli
