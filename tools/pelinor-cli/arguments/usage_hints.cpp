#include "tools/pelinor-cli/arguments/usage_hints.h"

#include <algorithm>
#include <numeric>

namespace pelinor::cli {

namespace {

// Edits from one text to the other, a swap of two neighbours counting as one.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  std::iota(d[0].begin(), d[0].end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The name without its dashes, in lower case: --IP is a slip of --ip.
std::string Bare(std::string_view name) {
  while (!name.empty() && name.front() == '-') name.remove_prefix(1);
  std::string bare(name);
  for (char& c : bare) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return bare;
}

std::string JoinNames(const std::vector<CommandOptions>& commands) {
  std::string names;
  for (const CommandOptions& command : commands) {
    names += (names.empty() ? "" : ", ") + command.name;
  }
  return names;
}

const CommandOptions* Named(const std::vector<CommandOptions>& commands, std::string_view name) {
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [&](const CommandOptions& c) { return c.name == name; });
  return found == commands.end() ? nullptr : &*found;
}

// The end of a refusal of `typed` after `command`: the nearest option it
// takes, else (for what was written as an option) that of another command,
// else where to look.
std::string NearestOption(std::string_view typed, const CommandOptions& command,
                          const std::vector<CommandOptions>& commands, const char* listed) {
  if (const auto nearest = NearestName(typed, command.options)) {
    return "did you mean " + *nearest + "?";
  }
  const bool option = typed.substr(0, 1) == "-";
  for (const CommandOptions& other : commands) {
    if (!option || &other == &command) continue;
    if (const auto nearest = NearestName(typed, other.options); nearest && *nearest != "--help") {
      return other.name + " takes " + *nearest + " (pelinor-cli " + other.name + " --help)";
    }
  }
  return "pelinor-cli " + command.name + " --help lists " + listed;
}

// An option before the command: the program's own, else one to put after it.
Status CheckProgramOption(const std::string& option, const std::vector<std::string>& args,
                          const std::vector<CommandOptions>& commands,
                          const std::vector<std::string>& programOptions) {
  if (std::find(programOptions.begin(), programOptions.end(), option) != programOptions.end()) {
    return Done();
  }
  const auto nearest = NearestName(option, programOptions);
  if (nearest) return Status::Fail("unknown option " + option + "; did you mean " + *nearest + "?");
  const auto first = std::find_if(args.begin(), args.end(), [](const std::string& arg) {
    return arg.empty() || arg.front() != '-';
  });
  const bool named = first != args.end() && Named(commands, *first) != nullptr;
  return Status::Fail(
      "unknown option " + option + "; a command's options go after it: pelinor-cli " +
      (named ? *first + " " + option
             : "COMMAND " + option + " (the commands are " + JoinNames(commands) + ")"));
}

}  // namespace

std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& names) {
  const std::string bare = Bare(typed);
  if (bare.size() < 2) return std::nullopt;  // one letter could mean anything
  const std::size_t allowed = bare.size() <= 4 ? 1 : 2;
  std::optional<std::string> best;
  std::size_t bestDistance = allowed + 1;
  for (const std::string& name : names) {
    const std::string candidate = Bare(name);
    const std::size_t distance =
        candidate.substr(0, bare.size()) == bare ? 0 : Distance(bare, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = name;
    }
  }
  return best;
}

Status CheckWords(const std::vector<std::string>& args, const std::vector<CommandOptions>& commands,
                  const std::vector<std::string>& programOptions) {
  const auto first = std::find_if(args.begin(), args.end(), [](const std::string& arg) {
    return arg.empty() || arg.front() != '-';
  });
  // Before the command only the program's own options may come; the first
  // long one decides.
  for (auto arg = args.begin(); arg != first; ++arg) {
    if (arg->size() < 3 || arg->compare(0, 2, "--") != 0) continue;
    return CheckProgramOption(arg->substr(0, arg->find('=')), args, commands, programOptions);
  }
  if (first == args.end()) {
    return Status::Fail("a command is required: " + JoinNames(commands) +
                        " (e.g. pelinor-cli search)");
  }
  const CommandOptions* command = Named(commands, *first);
  if (command == nullptr) {
    std::vector<std::string> names;
    for (const CommandOptions& c : commands) names.push_back(c.name);
    const auto nearest = NearestName(*first, names);
    return Status::Fail("unknown command \"" + *first + "\"; " +
                        (nearest ? "did you mean \"" + *nearest + "\"?"
                                 : "the commands are " + JoinNames(commands)));
  }
  for (auto arg = first + 1; arg != args.end(); ++arg) {
    if (*arg == "--") break;
    if (arg->size() < 3 || arg->compare(0, 2, "--") != 0) continue;
    const std::string option = arg->substr(0, arg->find('='));
    const auto& known = command->options;
    if (option == "--help" || std::find(known.begin(), known.end(), option) != known.end()) {
      continue;
    }
    return Status::Fail(command->name + " takes no option " + option + "; " +
                        NearestOption(option, *command, commands, "those it takes"));
  }
  return Done();
}

std::string UnplacedWord(std::string_view word, const CommandOptions& command,
                         const std::vector<CommandOptions>& commands) {
  const std::string quoted = "\"" + std::string(word) + "\"";
  if (word.size() > 1 && word.front() == '-') {
    return command.name + " takes no option " + std::string(word) + "; " +
           NearestOption(word, command, commands, "those it takes");
  }
  std::string takes;
  if (command.arguments.empty()) {
    takes = command.name + " takes no argument " + quoted;
  } else {
    std::string names;
    for (const std::string& name : command.arguments) names += (names.empty() ? "" : ", ") + name;
    takes =
        command.name + " takes " +
        (command.arguments.size() == 1 ? std::string("one argument")
                                       : std::to_string(command.arguments.size()) + " arguments") +
        " (" + names + "); " + quoted + " is one too many";
  }
  return takes + "; " + NearestOption(word, command, commands, "what it takes");
}

}  // namespace pelinor::cli
