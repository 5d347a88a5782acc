#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace pelinor::cli {

// The name of `names` nearest to `typed`, when it is near enough to be what
// was meant: the same but for case, one or two letters wrong, left out,
// added or swapped (one for short names), or `typed` the start of it.
std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& names);

// A command of the program, the long options it takes ("--ip", ...) and the
// names of the arguments it takes ("PLAN").
struct CommandOptions {
  std::string name;
  std::vector<std::string> options;
  std::vector<std::string> arguments = {};
};

// The words of a command line the parser refused, read in the program's
// terms: a command line without a command, a word that is no command, an
// option the command (or, before the command, the program:
// `programOptions`) does not take. Refuses the first such word with what to
// say instead of the parser's message, naming the nearest valid word (an
// option of another command where the command has none near); Done() when
// every word is known.
Status CheckWords(const std::vector<std::string>& args, const std::vector<CommandOptions>& commands,
                  const std::vector<std::string>& programOptions = {"--help", "--version"});

// What to say of a word the parser could not place after the command
// `command`: an option written with one dash ("-table"), or an argument the
// command does not take ("table"); with the nearest option where one is near.
std::string UnplacedWord(std::string_view word, const CommandOptions& command,
                         const std::vector<CommandOptions>& commands);

}  // namespace pelinor::cli
