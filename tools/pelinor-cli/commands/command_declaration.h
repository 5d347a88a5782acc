#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "tools/pelinor-cli/arguments/option_values.h"
#include "tools/pelinor-cli/run/environment.h"

namespace CLI {
class App;
}

namespace pelinor::cli {

// A command read from the command line, every value checked and nothing
// sent yet: it runs once the parser is gone, and gives the exit status.
using ReadyCommand = std::function<int(CliEnvironment&)>;
// What a declaration's Read gives.
using ReadCommand = Checked<ReadyCommand>;

// One command as the command line knows it. The program adds a subcommand
// for each (with its name, summary and footer), lets it declare its options
// there and, when the command line named it, has it read its settings from
// what was given. The parser writes the values into the declaration, which
// therefore outlives the parse.
class CommandDeclaration {
 public:
  virtual ~CommandDeclaration() = default;
  // The word on the command line ("search").
  virtual const char* Name() const = 0;
  // Its line in the program's --help, and the first of its own.
  virtual const char* Summary() const = 0;
  // The end of its --help: its examples, then what else its user should know.
  virtual std::string Footer() const = 0;
  // Its own options first, then the shared ones: the order of its --help.
  virtual void Declare(CLI::App& command) = 0;
  // The command with its settings, or the first bad value's message. Its
  // own values are checked before the shared ones.
  virtual ReadCommand Read(const CLI::App& command, CliEnvironment& env) = 0;
};

// Paragraphs of help text, a blank line between each two.
inline std::string HelpParagraphs(std::initializer_list<const char*> paragraphs) {
  std::string text;
  for (const char* paragraph : paragraphs)
    text += (text.empty() ? "" : "\n\n") + std::string(paragraph);
  return text;
}

// The closing paragraphs of the help that more than one command shares.
inline constexpr const char* kConflictsHelp =
    R"(After a search, search, apply and watch report conflicts on stderr (and in a
"conflicts" field of --json and --csv): an IP address used by two boards, a
MAC that answered from two senders or with different settings, a net mask
that is not contiguous, an address in none of this host's networks.)";
inline constexpr const char* kExitStatusHelp =
    R"(Exit status: 0 success; 1 no such board, a bad-MAC reply, no answer in time,
a failed --verify, fewer boards than --expect, an ambiguous MAC, any plan row
that failed; 2 a usage error, a bad value or a bad plan (then nothing is sent).)";

}  // namespace pelinor::cli
