#pragma once

#include <memory>

#include "tools/pelinor-cli/commands/command_declaration.h"
#include "tools/pelinor-cli/run/environment.h"

namespace pelinor::cli {

// How long each of doctor's searches lasts unless --seconds says otherwise:
// a board answers within milliseconds, and one search per interface, one
// after another, then ends in a few seconds.
inline constexpr int kDoctorSearchSeconds = 1;

struct DoctorSettings {
  CommonSettings common;
  bool json = false;
};

// Lists this host's interfaces and the route of 255.255.255.255, searches
// with 255.255.255.255 and then on each interface that can broadcast (and
// at each --to), one search after another on one endpoint, reads the
// firewall, and writes what it found and the verdict to stdout. Changes
// nothing. Exit 0 when any board answered, 1 when none did.
int RunDoctorCommand(const DoctorSettings& settings, CliEnvironment& env);

// doctor on the command line: its options (doctor_options.cpp).
std::unique_ptr<CommandDeclaration> DoctorDeclaration();

}  // namespace pelinor::cli
