/*
 * Returns the arguments without the program's name; the console functions need no action here.
 */
#include "platform/command_line.h"

namespace pelinor {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  if (argc <= 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

bool ConsoleClosesOnExit() {
  return false;
}

void WaitForKey() {}

}  // namespace pelinor
