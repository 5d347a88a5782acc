#pragma once

#include <memory>

#include "tools/pelinor-cli/commands/command_declaration.h"
#include "tools/pelinor-cli/run/environment.h"

namespace pelinor::cli {

enum class TableFormat { Log, Json, Csv, Table };

struct SearchSettings {
  CommonSettings common;
  TableFormat format = TableFormat::Log;
  bool raw = false;
  int expect = 0;
};

// Runs with settings already checked; gives the exit status.
int RunSearchCommand(const SearchSettings& settings, CliEnvironment& env);

// search on the command line: its options and their checks (search_options.cpp).
std::unique_ptr<CommandDeclaration> SearchDeclaration();

}  // namespace pelinor::cli
