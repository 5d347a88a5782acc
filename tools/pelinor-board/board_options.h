#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pelinor {

struct BoardOptions {
  std::size_t boards = 1;
  std::size_t firstBoard = 1;  // the number of the first default board
  std::string configFile;      // empty: the default boards
  bool loopbackSenders = false;
  double drop = 0.0;          // chance that a reply is not sent
  std::uint32_t delayMs = 0;  // each reply waits this long
  std::uint64_t seed = 1;     // for --drop
  bool keepSettings = false;
  bool quiet = false;
  std::string readyFile;   // written once the port is open; empty: none
  bool onNetwork = false;  // start even where networks besides loopback are up
};

struct ParsedOptions {
  std::optional<BoardOptions> options;  // nothing: exit with exitCode
  int exitCode = 0;                     // 0 after --help, 2 for a bad command line
};

inline constexpr int kUsageError = 2;

// Help goes to out, errors to err; nothing else happens.
ParsedOptions ParseBoardOptions(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err);

}  // namespace pelinor
