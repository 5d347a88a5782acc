#pragma once

#include <string>
#include <vector>

#include "tools/pelinor-cli/arguments/option_values.h"
#include "tools/pelinor-cli/run/environment.h"

namespace CLI {
class App;
}

namespace pelinor::cli {

// The options every command takes: where the requests go, how long a search
// lasts, what stderr shows. A command declares them after its own and reads
// them after its own; a new shared option is a member, a line in Declare
// and its check in Read.
class SharedOptions {
 public:
  // Every search lasts defaultSeconds unless --seconds says otherwise.
  explicit SharedOptions(int defaultSeconds = 5)
      : defaultSeconds_(defaultSeconds), seconds_(std::to_string(defaultSeconds)) {}
  void Declare(CLI::App& command);
  // The settings, or the first bad value's message. Reads this host's
  // interfaces only when an option names them.
  Checked<CommonSettings> Read(CliEnvironment& env) const;

 private:
  std::vector<std::string> interfaces_;
  std::vector<std::string> to_;
  bool allInterfaces_ = false;
  bool fast_ = false;
  bool verbose_ = false;
  bool quiet_ = false;
  int defaultSeconds_;
  std::string seconds_;
  std::string port_ = "0";
};

}  // namespace pelinor::cli
