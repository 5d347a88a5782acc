/*
 * Turns the command line into BoardOptions, or into an exit code when the program should not go
 * on. CLI11 writes the values straight into the options struct and checks each one alone; the
 * limit that joins --first-board and --boards is tested after parsing. Help and the version go to
 * out, errors to err, and every refusal ends as kUsageError.
 */
#include "tools/pelinor-board/board_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

#include "text_rules/help_text.h"
#include "tools/pelinor-board/board_settings.h"

namespace pelinor {

namespace {

constexpr std::uint32_t kMaxDelayMs = 600000;  // ten minutes is already more than a test waits

const char* kExamples = R"(
Examples:
  pelinor-board --boards 3 --loopback-senders
      three boards answering from 127.0.0.2, 127.0.0.3 and 127.0.0.4
  pelinor-board --config boards.json --delay 200 --drop 0.1 --seed 7
      the boards of boards.json; every reply 200 ms late, one in ten lost
  pelinor-board --boards 4000 --quiet
      a burst of 4000 replies for each search, without a log line each
  pelinor-board --boards 10000 --first-board 10001 --loopback-senders --quiet
      boards 10001 to 20000, beside another program playing boards 1 to 10000
  tests/netns/run-isolated sh -c 'pelinor-board & sleep 0.3; pelinor-cli search'
      try Pelinor without hardware: a board and a search, in a private
      network namespace
  pelinor-board --ready-file /tmp/boards.ready &
      the file appears once the boards listen, for scripts that wait on it

The first line on stderr also comes only once the port is open.

On a host with networks besides loopback it starts only with --on-network:
every search there would see its boards.

Runs until interrupted (SIGINT or SIGTERM). Exit status: 0 after a signal,
1 when the port cannot be opened, 2 for a bad option or configuration file
or for a network besides loopback without --on-network.
)";

// CLI::Range lets "nan" through, since no comparison with it fails.
const CLI::Validator kChance(
    [](std::string& text) {
      double value = 0.0;
      // Written as a negated range test because a comparison with NaN is false: "value < 0.0 ||
      // value > 1.0" would let it pass. Text that is no number fails in the cast before value is
      // compared.
      if (!CLI::detail::lexical_cast(text, value) || !(value >= 0.0 && value <= 1.0)) {
        return "Value " + text + " not a chance from 0 to 1";
      }
      // An empty string is how a CLI11 validator says that the value is good.
      return std::string();
    },
    "FLOAT in [0 - 1]");

}  // namespace

ParsedOptions ParseBoardOptions(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err) {
  CLI::App app{"Plays VARKEL-26 boards on UDP port 9999, for trying Pelinor without hardware.",
               "pelinor-board"};
  app.allow_windows_style_options(false);  // "/x" is a path on Windows too
  app.footer(kExamples);
  // The two strings are joined at compile time, so PELINOR_VERSION must be defined as a string
  // literal.
  app.set_version_flag("--version", "pelinor-board " PELINOR_VERSION);
  // The calls below bind to these fields by reference, so the struct must outlive the parse. An
  // option that is not given leaves its default from BoardOptions.
  BoardOptions options;
  auto* boards = app.add_option("--boards", options.boards, "number of default boards (default 1)")
                     ->check(CLI::Range(std::size_t{1}, kMaxBoards));
  auto* first =
      app.add_option("--first-board", options.firstBoard,
                     "number of the first default board, for several programs playing one "
                     "network together (default 1)")
          ->check(CLI::Range(std::size_t{1}, kMaxBoardNumber));
  // Giving --config together with --boards or --first-board is a parse error. With --config alone
  // both numbers stay 1, so the range test at the end passes.
  app.add_option("--config", options.configFile, "read the boards from this JSON file")
      ->excludes(boards)
      ->excludes(first);
  app.add_flag("--loopback-senders", options.loopbackSenders,
               "board i answers from 127.0.0.(i+2), continuing in 127.0.1.1 and on");
  app.add_option("--drop", options.drop, "chance from 0 to 1 that a reply is lost (default 0)")
      ->check(kChance);
  app.add_option("--delay", options.delayMs, "milliseconds every reply waits (default 0)")
      ->check(CLI::Range(std::uint32_t{0}, kMaxDelayMs));
  app.add_option("--seed", options.seed, "seed of the --drop choices (default 1)");
  app.add_flag("--keep-settings", options.keepSettings,
               "acknowledge configure requests but keep the old settings");
  app.add_flag("-q,--quiet", options.quiet,
               "log only configure requests and their answers, not each datagram");
  app.add_option("--ready-file", options.readyFile,
                 "write this file once UDP port 9999 is open (its old content is replaced)");
  app.add_flag("--on-network", options.onNetwork,
               "start even though this host is on a network besides loopback, where every "
               "search will see these boards (without it they refuse to start there)");

  // CLI11 takes a vector of arguments in reverse order, the first one last. The program's name
  // must not be among them.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // CallForHelp derives from ParseError, so it has to be caught first; the other handler would
    // print the help unwrapped. --version does land in that handler, where exit() prints it to out
    // and returns 0.
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << WrapHelpText(app.help());
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error, out, err);
    // CLI11 has a different exit code for each kind of error; all of them become 2 here.
    return {std::nullopt, code == 0 ? 0 : kUsageError};
  }
  // Each number can be in range while the last board is not: --first-board 65000 with --boards
  // 1000 would end at 65999, past 65536. The subtraction cannot wrap, since the range check keeps
  // firstBoard at 1 or more.
  if (options.firstBoard - 1 + options.boards > kMaxBoardNumber) {
    err << "--first-board: boards " << options.firstBoard << " to "
        << options.firstBoard - 1 + options.boards << " go past board " << kMaxBoardNumber << "\n";
    return {std::nullopt, kUsageError};
  }
  return {options, 0};
}

}  // namespace pelinor
