#pragma once

#include <memory>

#include "tools/pelinor-cli/arguments/plan_reader.h"
#include "tools/pelinor-cli/commands/command_declaration.h"
#include "tools/pelinor-cli/run/environment.h"

namespace pelinor::cli {

struct ApplySettings {
  CommonSettings common;
  Plan plan;  // read and checked before anything is sent
  bool dryRun = false;
  bool json = false;
  bool verify = false;
  double waitSeconds = 5;
  bool force = false;  // send what the checks before sending would stop
};

// One search, the plan decided as a whole against it, then one configure
// request per planned board, in plan order unless a row must wait for
// another (each answer awaited; with --fast those that can go together are
// sent and their answers taken as they come), then with verify one more
// search that checks them all. The summary goes to stdout; the logs to
// stderr.
int RunApplyCommand(const ApplySettings& settings, CliEnvironment& env);

// apply on the command line: its options and their checks (apply_options.cpp).
std::unique_ptr<CommandDeclaration> ApplyDeclaration();

}  // namespace pelinor::cli
