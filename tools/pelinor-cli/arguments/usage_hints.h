#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelinor::cli {

// The name of `names` nearest to `typed`, when it is near enough to be what
// was meant: one or two letters wrong, left out, added or swapped (one for
// short names), or `typed` the start of it.
std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& names);

// A command of the program and the long options it takes ("--ip", ...).
struct CommandOptions {
  std::string name;
  std::vector<std::string> options;
};

// What to say instead of the parser's message when the command line holds no
// command, a word that is no command, or an option the command (or, before
// the command, the program: `programOptions`) does not take: the first such
// word, and the nearest valid one. Nothing when every word is known.
std::optional<std::string> UnknownWordHint(const std::vector<std::string>& args,
                                           const std::vector<CommandOptions>& commands,
                                           const std::vector<std::string>& programOptions = {
                                               "--help", "--version"});

}  // namespace pelinor::cli
