#pragma once

#include <string>
#include <vector>

#include "tools/pelinor-cli/run/environment.h"

namespace pelinor::cli {

// Reads the command line (without the program name), checks every value
// before anything is sent, and runs the command. Gives the exit status.
int RunCli(const std::vector<std::string>& args, CliEnvironment& env);

}  // namespace pelinor::cli
