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

std::string_view Bare(std::string_view name) {
  while (!name.empty() && name.front() == '-') name.remove_prefix(1);
  return name;
}

std::string JoinNames(const std::vector<CommandOptions>& commands) {
  std::string names;
  for (const CommandOptions& command : commands) {
    names += (names.empty() ? "" : ", ") + command.name;
  }
  return names;
}

}  // namespace

std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& names) {
  const std::string_view bare = Bare(typed);
  if (bare.size() < 2) return std::nullopt;  // one letter could mean anything
  const std::size_t allowed = bare.size() <= 4 ? 1 : 2;
  std::optional<std::string> best;
  std::size_t bestDistance = allowed + 1;
  for (const std::string& name : names) {
    const std::string_view candidate = Bare(name);
    const std::size_t distance =
        candidate.substr(0, bare.size()) == bare ? 0 : Distance(bare, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = name;
    }
  }
  return best;
}

std::optional<std::string> UnknownWordHint(const std::vector<std::string>& args,
                                           const std::vector<CommandOptions>& commands,
                                           const std::vector<std::string>& programOptions) {
  const auto first = std::find_if(args.begin(), args.end(), [](const std::string& arg) {
    return arg.empty() || arg.front() != '-';
  });
  // Before the command only the program's own options may come.
  for (auto arg = args.begin(); arg != first; ++arg) {
    if (arg->size() < 3 || arg->compare(0, 2, "--") != 0) continue;
    const std::string option = arg->substr(0, arg->find('='));
    if (std::find(programOptions.begin(), programOptions.end(), option) != programOptions.end()) {
      return std::nullopt;
    }
    const auto nearest = NearestName(option, programOptions);
    if (nearest) return "unknown option " + option + "; did you mean " + *nearest + "?";
    const bool named = first != args.end() &&
                       std::any_of(commands.begin(), commands.end(),
                                   [&](const CommandOptions& c) { return c.name == *first; });
    return "unknown option " + option + "; a command's options go after it: pelinor-cli " +
           (named ? *first + " " + option
                  : "COMMAND " + option + " (the commands are " + JoinNames(commands) + ")");
  }
  if (first == args.end()) {
    return "a command is required: " + JoinNames(commands) + " (e.g. pelinor-cli search)";
  }
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const CommandOptions& c) { return c.name == *first; });
  if (command == commands.end()) {
    std::vector<std::string> names;
    for (const CommandOptions& c : commands) names.push_back(c.name);
    const auto nearest = NearestName(*first, names);
    return "unknown command \"" + *first + "\"; " +
           (nearest ? "did you mean \"" + *nearest + "\"?"
                    : "the commands are " + JoinNames(commands));
  }
  for (auto arg = first + 1; arg != args.end(); ++arg) {
    if (*arg == "--") break;
    if (arg->size() < 3 || arg->compare(0, 2, "--") != 0) continue;
    const std::string option = arg->substr(0, arg->find('='));
    const auto& known = command->options;
    if (option == "--help" || std::find(known.begin(), known.end(), option) != known.end()) {
      continue;
    }
    const auto nearest = NearestName(option, known);
    return command->name + " takes no option " + option + "; " +
           (nearest ? "did you mean " + *nearest + "?"
                    : "pelinor-cli " + command->name + " --help lists those it takes");
  }
  return std::nullopt;
}

}  // namespace pelinor::cli
