#include "tools/pelinor-cli/run/environment.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "tools/pelinor-cli/output/fd_output.h"

namespace pelinor::cli {

std::optional<int> WriteFailure(CliEnvironment& env) {
  env.out.flush();
  env.err.flush();
  const bool outFailed = !env.out;
  if (!outFailed && env.err) return std::nullopt;
  const int error = WriteErrno(outFailed ? env.out : env.err);
  if (error == EPIPE) return kExitBrokenPipe;
  if (outFailed && !env.writeFailureTold) {
    env.writeFailureTold = true;
    env.err << "pelinor-cli: could not write to stdout"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    env.err.flush();
  }
  return kExitFailure;
}

}  // namespace pelinor::cli
