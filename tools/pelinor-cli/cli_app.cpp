#include "tools/pelinor-cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <variant>

#include "text_rules/help_text.h"
#include "tools/pelinor-cli/arguments/usage_hints.h"
#include "tools/pelinor-cli/commands/apply_command.h"
#include "tools/pelinor-cli/commands/configure_command.h"
#include "tools/pelinor-cli/commands/doctor_command.h"
#include "tools/pelinor-cli/commands/search_command.h"
#include "tools/pelinor-cli/commands/watch_command.h"
#include "tools/pelinor-cli/output/printer.h"

namespace pelinor::cli {

namespace {

constexpr const char* kSummary =
    "Finds VARKEL-26 boards on the local network (UDP port 9999) and sets their IP address and "
    "net mask.";

constexpr const char* kExamples = R"(Examples:
  pelinor-cli search
  pelinor-cli search --json --fast
  pelinor-cli search --all-interfaces --csv --expect 2
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --ip 198.18.0.50 --verify
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --dhcp --interface eth0
  pelinor-cli search --fast --expect 24 --json
  pelinor-cli search --to 198.19.7.255 --to 198.19.8.20 --csv
  pelinor-cli apply boards.csv --fast --verify
  pelinor-cli watch --interval 2 --json
  pelinor-cli doctor)";

using Declarations = std::vector<std::unique_ptr<CommandDeclaration>>;

// The program's commands, in the order its --help lists them.
Declarations ProgramCommands() {
  Declarations commands;
  commands.push_back(SearchDeclaration());
  commands.push_back(ConfigureDeclaration());
  commands.push_back(ApplyDeclaration());
  commands.push_back(WatchDeclaration());
  commands.push_back(DoctorDeclaration());
  return commands;
}

// The one way a refusal of the command line is written: a line on stderr
// (made safe for a terminal: it may quote what was typed, or a plan), and
// after the parser's refusals the way to the help. Nothing was sent.
int Refuse(CliEnvironment& env, const std::string& message, bool pointToHelp = false) {
  Printer(env.out, env.err, env.outTerminal, env.errTerminal, false).Error(message);
  if (pointToHelp) env.err << "Run with --help for more information.\n";
  return kExitUsage;
}

// The parser's refusal in the program's words where it has them: the word
// it did not know, or could not place, and the nearest one it does.
std::string ParseRefusal(const CLI::App& app, const std::vector<std::string>& args,
                         const CLI::ParseError& error) {
  std::vector<CommandOptions> commands;
  for (const CLI::App* command : app.get_subcommands({})) {
    CommandOptions known{command->get_name(), {}};
    for (const CLI::Option* option : command->get_options()) {
      if (option->get_positional()) known.arguments.push_back(option->get_name());
      for (const std::string& name : option->get_lnames()) known.options.push_back("--" + name);
    }
    commands.push_back(std::move(known));
  }
  if (const Status words = CheckWords(args, commands); !words) return words.Error();
  const std::vector<std::string> unplaced = app.remaining(true);
  const auto command = std::find_if(commands.begin(), commands.end(), [&](const auto& c) {
    return app.get_subcommand(c.name)->parsed();
  });
  if (!unplaced.empty() && command != commands.end()) {
    return UnplacedWord(unplaced.front(), *command, commands);
  }
  return error.what();
}

// What the command line asks for, read whole: the command to run, or the
// status to end with when it asked for help or was refused.
using ParsedCommand = std::variant<int, ReadyCommand>;

ParsedCommand ParseCommandLine(const std::vector<std::string>& args, CliEnvironment& env) {
  CLI::App app(kSummary, "pelinor-cli");
  // A plan path beginning with a slash is a path on Windows too.
  app.allow_windows_style_options(false);
  app.footer(HelpParagraphs({kExamples, kConflictsHelp, kExitStatusHelp}));
  app.set_version_flag("--version", "pelinor-cli " PELINOR_VERSION);
  app.require_subcommand(1);
  const Declarations commands = ProgramCommands();
  for (const auto& command : commands) {
    CLI::App* sub = app.add_subcommand(command->Name(), command->Summary());
    sub->footer(command->Footer());
    command->Declare(*sub);
  }

  try {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    env.out << WrapHelpText(app.help());
    return kExitSuccess;
  } catch (const CLI::CallForVersion& version) {
    env.out << version.what() << "\n";
    return kExitSuccess;
  } catch (const CLI::ParseError& error) {
    return Refuse(env, ParseRefusal(app, args, error), true);
  }
  for (const auto& command : commands) {
    const CLI::App& parsed = *app.get_subcommand(command->Name());
    if (!parsed.parsed()) continue;
    ReadCommand ready = command->Read(parsed, env);
    if (!ready) return Refuse(env, ready.Error());
    return std::move(*ready);
  }
  return kExitUsage;  // not reached: the parser requires a command
}

// The parser and its options are gone before the command runs, so that the
// end of a command is not also the time to take them apart.
int RunCommandLine(const std::vector<std::string>& args, CliEnvironment& env) {
  ParsedCommand parsed = ParseCommandLine(args, env);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  return std::get<ReadyCommand>(parsed)(env);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliEnvironment& env) {
  const int status = RunCommandLine(args, env);
  // The help text and the usage messages are writes too.
  if (const auto failed = WriteFailure(env))
    return status == kExitSuccess || !env.out ? *failed : status;
  return status;
}

}  // namespace pelinor::cli
