#include "tools/pelinor-cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <variant>

#include "text_rules/help_text.h"
#include "tools/pelinor-cli/arguments/usage_hints.h"
#include "tools/pelinor-cli/commands/apply_command.h"
#include "tools/pelinor-cli/commands/watch_command.h"
#include "tools/pelinor-cli/output/printer.h"

namespace pelinor::cli {

namespace {

constexpr const char* kFooter = R"(Examples:
  pelinor-cli search
  pelinor-cli search --json --fast
  pelinor-cli search --all-interfaces --csv --expect 2
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --ip 198.18.0.50 --verify
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --dhcp --interface eth0
  pelinor-cli search --fast --expect 24 --json
  pelinor-cli search --to 198.19.7.255 --to 198.19.8.20 --csv
  pelinor-cli apply boards.csv --fast --verify
  pelinor-cli watch --interval 2 --json

After a search, search, apply and watch report conflicts on stderr (and in a
"conflicts" field of --json and --csv): an IP address used by two boards, a
MAC that answered from two senders or with different settings, a net mask
that is not contiguous, an address in none of this host's networks.

Exit status: 0 success; 1 no such board, a bad-MAC reply, no answer in time,
a failed --verify, fewer boards than --expect, an ambiguous MAC, any plan row
that failed; 2 a usage error, a bad value or a bad plan (then nothing is sent).)";

// The options that search and configure share, as read from the command line.
struct CommonText {
  std::vector<std::string> interfaces;
  std::vector<std::string> to;
  bool allInterfaces = false;
  bool fast = false;
  bool verbose = false;
  bool quiet = false;
  std::string seconds = "5";
};

// The longest search a command asks for: an hour, far more than any network needs.
constexpr int kMostSearchSeconds = 3600;

void AddCommon(CLI::App& command, CommonText& text) {
  command
      .add_option("--interface", text.interfaces,
                  "Send to the directed broadcast address of this IPv4 interface instead of "
                  "255.255.255.255; repeat for more (e.g. --interface eth0 --interface lo)")
      ->type_name("NAME")
      ->allow_extra_args(false);
  command
      .add_option("--to", text.to,
                  "Also send to this unicast or directed broadcast address, e.g. of a network "
                  "beyond a router; repeat for more (e.g. --to 198.19.7.255)")
      ->type_name("ADDRESS")
      ->allow_extra_args(false);
  command.add_flag("--all-interfaces", text.allInterfaces,
                   "Send to every IPv4 interface that is up and can broadcast, and to the "
                   "loopback one (e.g. --all-interfaces)");
  command.add_flag("--fast", text.fast,
                   "Take every reply as it arrives instead of one on each 100 ms tick, so that "
                   "large networks are listed before \"Search Complete\" (e.g. --fast)");
  command.add_flag("--verbose", text.verbose,
                   "One line on stderr per datagram sent and received, and the receive buffer "
                   "size (e.g. --verbose)");
  command.add_flag("-q,--quiet", text.quiet,
                   "Only errors on stderr: no search log there, no warnings (e.g. --quiet)");
  command
      .add_option("--seconds", text.seconds,
                  "How long each search lasts before \"Search Complete\", 1 to 3600, default 5 "
                  "(e.g. --seconds 2)")
      ->type_name("N");
}

Checked<CommonSettings> CheckCommon(const CommonText& text, CliEnvironment& env) {
  CommonSettings settings;
  settings.fast = text.fast;
  settings.verbose = text.verbose;
  settings.quiet = text.quiet;
  const auto seconds = ReadCountOption("--seconds", text.seconds);
  if (!seconds || *seconds.value < 1 || *seconds.value > kMostSearchSeconds) {
    return Checked<CommonSettings>::Fail("--seconds \"" + text.seconds +
                                         "\": expected a whole number of seconds from 1 to " +
                                         std::to_string(kMostSearchSeconds) + ", e.g. 5");
  }
  settings.searchSeconds = *seconds.value;
  const auto targets =
      ChooseTargets(text.interfaces, text.allInterfaces,
                    (text.interfaces.empty() && !text.allInterfaces) ? InterfaceInventory{}
                                                                     : env.readInventory());
  if (!targets) return Checked<CommonSettings>::Fail(targets.error);
  settings.targets = *targets.value;
  for (const std::string& to : text.to) {
    const auto address = ReadAddressOption("--to", to);
    if (!address) return Checked<CommonSettings>::Fail(address.error);
    const bool known =
        std::any_of(settings.targets.begin(), settings.targets.end(),
                    [&](const BroadcastTarget& t) { return t.address == *address.value; });
    if (!known) settings.targets.push_back({"", *address.value});
  }
  return Checked<CommonSettings>::Ok(std::move(settings));
}

struct ConfigureText {
  std::string mac, ip, mask, gateway, newMac, sender, wait = "5";
  bool dhcp = false, reset = false, verify = false, force = false;
};

// The first bad value's message, or nothing when every value reads.
std::optional<std::string> CheckConfigure(const ConfigureText& text, CLI::App& command,
                                          ConfigureSettings& settings) {
  const auto mac = ReadMacOption("--mac", text.mac);
  if (!mac) return mac.error;
  settings.mac = *mac.value;
  const std::pair<const char*, std::optional<DottedValue>*> dotted[] = {
      {"--ip", &settings.ip}, {"--mask", &settings.mask}, {"--gateway", &settings.gateway}};
  const std::string* dottedText[] = {&text.ip, &text.mask, &text.gateway};
  for (std::size_t i = 0; i < std::size(dotted); ++i) {
    if (command.count(dotted[i].first) == 0) continue;
    const auto value = ReadDottedOption(dotted[i].first, *dottedText[i]);
    if (!value) return value.error;
    *dotted[i].second = value.value;
  }
  if (command.count("--new-mac") != 0) {
    const auto newMac = ReadMacOption("--new-mac", text.newMac);
    if (!newMac) return newMac.error;
    settings.newMac = newMac.value;
  }
  if (command.count("--sender") != 0) {
    const auto sender = ReadAddressOption("--sender", text.sender);
    if (!sender) return sender.error;
    settings.sender = sender.value;
  }
  const auto wait = ReadSecondsOption("--wait", text.wait);
  if (!wait) return wait.error;
  settings.waitSeconds = *wait.value;
  settings.dhcp = text.dhcp;
  settings.reset = text.reset;
  settings.verify = text.verify;
  settings.force = text.force;
  return std::nullopt;
}

// What the command line asks for, read whole: a command's settings, or the
// status to end with when it asked for help or was refused.
using ParsedCommand =
    std::variant<int, SearchSettings, ApplySettings, WatchSettings, ConfigureSettings>;

ParsedCommand ParseCommandLine(const std::vector<std::string>& args, CliEnvironment& env) {
  CLI::App app(
      "Finds VARKEL-26 boards on the local network (UDP port 9999) and sets their "
      "IP address and net mask.",
      "pelinor-cli");
  // A plan path beginning with a slash is a path on Windows too.
  app.allow_windows_style_options(false);
  app.footer(kFooter);
  app.set_version_flag("--version", "pelinor-cli " PELINOR_VERSION);
  app.require_subcommand(1);

  CommonText searchCommon;
  bool json = false, csv = false, raw = false, tableText = false;
  std::string expect = "0";
  CLI::App* search = app.add_subcommand(
      "search",
      "Search for boards and write the log to stdout as it grows (e.g. pelinor-cli "
      "search)");
  AddCommon(*search, searchCommon);
  auto* jsonFlag = search->add_flag(
      "--json", json, "Instead of the log, the board table as one JSON array (e.g. --json)");
  auto* csvFlag = search->add_flag(
      "--csv", csv, "Instead of the log, the board table as CSV with a header row (e.g. --csv)");
  auto* rawFlag = search->add_flag(
      "--raw", raw, "Write the log bytes as held, with \\r\\n line ends (e.g. --raw)");
  auto* tableFlag = search->add_flag(
      "--table", tableText,
      "Instead of the log, one aligned line per board: MAC, IP or DHCP, mask, gateway, sender, "
      "text, conflicts (e.g. --table)");
  jsonFlag->excludes(csvFlag);
  rawFlag->excludes(jsonFlag)->excludes(csvFlag);
  tableFlag->excludes(jsonFlag)->excludes(csvFlag)->excludes(rawFlag);
  search
      ->add_option("--expect", expect,
                   "Exit 1 when fewer than N distinct boards answer; with --fast the search "
                   "ends as soon as N have answered. The receive buffer asked for holds N "
                   "replies (e.g. --expect 3)")
      ->type_name("N");

  CommonText configureCommon;
  ConfigureText configureText;
  CLI::App* configure = app.add_subcommand(
      "configure",
      "Search (log to stderr), then send new settings to the board with this MAC and wait for "
      "its answer (its log lines to stdout)");
  AddCommon(*configure, configureCommon);
  configure
      ->add_option("--mac", configureText.mac,
                   "The board to configure, by MAC address in either case; the last board "
                   "listed with it is chosen (e.g. --mac 00:90:e2:1a:2b:3d)")
      ->type_name("MAC")
      ->required();
  auto* ipOption =
      configure->add_option("--ip", configureText.ip,
                            "New IP address; also selects manual settings (e.g. --ip 198.18.0.50)");
  ipOption->type_name("A.B.C.D");
  configure->add_option("--mask", configureText.mask, "New net mask (e.g. --mask 255.255.255.0)")
      ->type_name("A.B.C.D");
  configure
      ->add_option("--gateway", configureText.gateway,
                   "New gateway address (e.g. --gateway 198.18.0.1)")
      ->type_name("A.B.C.D");
  configure
      ->add_flag("--dhcp", configureText.dhcp,
                 "Let the board take its settings from DHCP (the request carries IP 0.0.0.0; "
                 "e.g. --dhcp)")
      ->excludes(ipOption);
  configure
      ->add_option("--new-mac", configureText.newMac,
                   "Give the board a new MAC address (e.g. --new-mac 00:90:e2:1a:2b:3e)")
      ->type_name("MAC");
  configure->add_flag("--reset", configureText.reset,
                      "Ask the board to reset to its default values (e.g. --reset)");
  configure
      ->add_option("--wait", configureText.wait,
                   "Seconds to wait for the board's answer, default 5 (e.g. --wait 10)")
      ->type_name("SECONDS");
  configure->add_flag("--verify", configureText.verify,
                      "After the acknowledgement, search again and check that the board shows "
                      "the IP address, net mask and DHCP state that were sent (e.g. --verify)");
  configure
      ->add_option("--sender", configureText.sender,
                   "When the MAC answered from several addresses with different settings: the "
                   "one meant; the request goes to it alone (e.g. --sender 198.18.0.7)")
      ->type_name("ADDRESS");
  configure->add_flag("--force", configureText.force,
                      "Send even what the checks stop: an address or a new MAC another board "
                      "holds, a mask that is not contiguous, a new MAC that is not unicast, no "
                      "change (e.g. --force)");

  CommonText applyCommon;
  std::string planFile, applyWait = "5";
  bool applyDryRun = false, applyJson = false, applyVerify = false, applyForce = false;
  CLI::App* apply = app.add_subcommand(
      "apply",
      "Configure every board of a plan (the CSV or JSON of search, edited) in one run: one "
      "search, one request per board, a summary table on stdout (e.g. pelinor-cli apply "
      "boards.csv --verify)");
  AddCommon(*apply, applyCommon);
  apply->add_option("PLAN", planFile, "The plan: a CSV or JSON file (e.g. boards.csv)")->required();
  apply->add_flag("--dry-run", applyDryRun,
                  "Print the settings and the bytes of each request in hex; send no configure "
                  "request (e.g. --dry-run)");
  apply->add_flag("--json", applyJson, "The summary as JSON (e.g. --json)");
  apply->add_flag("--verify", applyVerify,
                  "Search once more afterwards and check every configured board (e.g. --verify)");
  apply->add_flag("--force", applyForce,
                  "Send even the rows the checks stop: an address or a new MAC another board "
                  "holds, a mask that is not contiguous (e.g. --force)");
  apply
      ->add_option("--wait", applyWait,
                   "Seconds to wait for each answer (with --fast: for all sent together), "
                   "default 5 (e.g. --wait 10)")
      ->type_name("SECONDS");

  CommonText watchCommon;
  std::string interval = "5", missed = "2";
  bool watchJson = false;
  CLI::App* watch = app.add_subcommand(
      "watch",
      "Search again and again until Ctrl+C, one line per board that appeared, changed or "
      "stopped answering (e.g. pelinor-cli watch --interval 2)");
  AddCommon(*watch, watchCommon);
  watch
      ->add_option("--interval", interval,
                   "Seconds from one search to the next, 1 to 86400, default 5 (e.g. "
                   "--interval 2)")
      ->type_name("SECONDS");
  watch
      ->add_option("--missed", missed,
                   "Searches without an answer after which a board is gone, default 2 (e.g. "
                   "--missed 3)")
      ->type_name("N");
  watch->add_flag("--json", watchJson,
                  "JSON Lines: one object per event, with its time stamp (e.g. --json)");

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    env.out << WrapHelpText(app.help());
    return kExitSuccess;
  } catch (const CLI::CallForVersion& version) {
    env.out << version.what() << "\n";
    return kExitSuccess;
  } catch (const CLI::ParseError& error) {
    std::vector<CommandOptions> commands;
    for (CLI::App* command : {search, configure, apply, watch}) {
      CommandOptions known{command->get_name(), {}};
      for (const CLI::Option* option : command->get_options()) {
        for (const std::string& name : option->get_lnames()) known.options.push_back("--" + name);
      }
      commands.push_back(std::move(known));
    }
    const auto hint = UnknownWordHint(args, commands);
    env.err << "pelinor-cli: " << (hint ? *hint : std::string(error.what())) << "\n"
            << "Run with --help for more information.\n";
    return kExitUsage;
  }

  if (search->parsed()) {
    SearchSettings settings;
    const auto count = ReadCountOption("--expect", expect);
    if (!count) {
      env.err << "pelinor-cli: " << count.error << "\n";
      return kExitUsage;
    }
    settings.expect = *count.value;
    auto common = CheckCommon(searchCommon, env);
    if (!common) {
      env.err << "pelinor-cli: " << common.error << "\n";
      return kExitUsage;
    }
    settings.common = std::move(*common.value);
    settings.common.expect = settings.expect;
    settings.format = json        ? TableFormat::Json
                      : csv       ? TableFormat::Csv
                      : tableText ? TableFormat::Table
                                  : TableFormat::Log;
    settings.raw = raw;
    return settings;
  }

  // A plan's error quotes the file, which reaches a terminal only as the printer shows it.
  const auto usage = [&](const std::string& message) {
    Printer(env.out, env.err, env.outTerminal, env.errTerminal, false).Error(message);
    return kExitUsage;
  };
  if (apply->parsed()) {
    ApplySettings settings;
    const auto wait = ReadSecondsOption("--wait", applyWait);
    if (!wait) return usage(wait.error);
    settings.waitSeconds = *wait.value;
    auto common = CheckCommon(applyCommon, env);
    if (!common) return usage(common.error);
    settings.common = std::move(*common.value);
    auto plan = ReadPlanFile(planFile);
    if (!plan) return usage(plan.error + "; nothing was sent");
    settings.plan = std::move(*plan.value);
    settings.dryRun = applyDryRun;
    settings.json = applyJson;
    settings.verify = applyVerify;
    settings.force = applyForce;
    return settings;
  }
  if (watch->parsed()) {
    WatchSettings settings;
    const auto seconds = ReadSecondsOption("--interval", interval);
    if (!seconds || *seconds.value < 1) {
      return usage("--interval \"" + interval +
                   "\": expected a number of seconds from 1 to 86400, e.g. 5");
    }
    settings.intervalSeconds = *seconds.value;
    const auto count = ReadCountOption("--missed", missed);
    if (!count || *count.value < 1) {
      return usage("--missed \"" + missed + "\": expected a whole number from 1 up, e.g. 2");
    }
    settings.missed = *count.value;
    auto common = CheckCommon(watchCommon, env);
    if (!common) return usage(common.error);
    settings.common = std::move(*common.value);
    settings.json = watchJson;
    return settings;
  }

  ConfigureSettings settings;
  if (const auto error = CheckConfigure(configureText, *configure, settings)) {
    env.err << "pelinor-cli: " << *error << "\n";
    return kExitUsage;
  }
  auto common = CheckCommon(configureCommon, env);
  if (!common) {
    env.err << "pelinor-cli: " << common.error << "\n";
    return kExitUsage;
  }
  settings.common = std::move(*common.value);
  return settings;
}

// The parser and its options are gone before the command runs, so that the
// end of a command is not also the time to take them apart.
int RunCommandLine(const std::vector<std::string>& args, CliEnvironment& env) {
  ParsedCommand parsed = ParseCommandLine(args, env);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  if (const auto* settings = std::get_if<SearchSettings>(&parsed)) {
    return RunSearchCommand(*settings, env);
  }
  if (const auto* settings = std::get_if<ApplySettings>(&parsed)) {
    return RunApplyCommand(*settings, env);
  }
  if (const auto* settings = std::get_if<WatchSettings>(&parsed)) {
    return RunWatchCommand(*settings, env);
  }
  return RunConfigureCommand(std::get<ConfigureSettings>(parsed), env);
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
