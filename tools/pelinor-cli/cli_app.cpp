#include "tools/pelinor-cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace pelinor::cli {

namespace {

constexpr const char* kFooter = R"(Examples:
  pelinor-cli search
  pelinor-cli search --json --fast
  pelinor-cli search --all-interfaces --csv --expect 2
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --ip 198.18.0.50 --mask 255.255.255.0 --verify
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --dhcp --interface eth0

Exit status: 0 success; 1 no such board, a bad-MAC reply, no answer in time,
a failed --verify or fewer boards than --expect; 2 a usage error or a bad
value (then nothing is sent).)";

// The options that search and configure share, as read from the command line.
struct CommonText {
  std::vector<std::string> interfaces;
  bool allInterfaces = false;
  bool fast = false;
  bool verbose = false;
};

void AddCommon(CLI::App& command, CommonText& text) {
  command
      .add_option("--interface", text.interfaces,
                  "Send to the directed broadcast address of this IPv4 interface instead of "
                  "255.255.255.255; repeat for more (e.g. --interface eth0 --interface lo)")
      ->type_name("NAME")
      ->allow_extra_args(false);
  command.add_flag("--all-interfaces", text.allInterfaces,
                   "Send to every IPv4 interface that is up and can broadcast, and to the "
                   "loopback one (e.g. --all-interfaces)");
  command.add_flag("--fast", text.fast,
                   "Take every waiting reply on each 100 ms tick instead of one, so that large "
                   "networks are listed before \"Search Complete\" (e.g. --fast)");
  command.add_flag("--verbose", text.verbose,
                   "One line on stderr per datagram sent and received, and the receive buffer "
                   "size (e.g. --verbose)");
}

Checked<CommonSettings> CheckCommon(const CommonText& text, CliEnvironment& env) {
  CommonSettings settings;
  settings.fast = text.fast;
  settings.verbose = text.verbose;
  const auto targets =
      ChooseTargets(text.interfaces, text.allInterfaces,
                    (text.interfaces.empty() && !text.allInterfaces) ? InterfaceInventory{}
                                                                     : env.readInventory());
  if (!targets) return Checked<CommonSettings>::Fail(targets.error);
  settings.targets = *targets.value;
  return Checked<CommonSettings>::Ok(std::move(settings));
}

struct ConfigureText {
  std::string mac, ip, mask, gateway, newMac, wait = "5";
  bool dhcp = false, reset = false, verify = false;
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
  const auto wait = ReadSecondsOption("--wait", text.wait);
  if (!wait) return wait.error;
  settings.waitSeconds = *wait.value;
  settings.dhcp = text.dhcp;
  settings.reset = text.reset;
  settings.verify = text.verify;
  return std::nullopt;
}

int RunCommandLine(const std::vector<std::string>& args, CliEnvironment& env) {
  CLI::App app(
      "Finds VARKEL-26 boards on the local network (UDP port 9999) and sets their "
      "IP address and net mask.",
      "pelinor-cli");
  app.footer(kFooter);
  app.set_version_flag("--version", "pelinor-cli " PELINOR_VERSION);
  app.require_subcommand(1);

  CommonText searchCommon;
  bool json = false, csv = false, raw = false;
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
  jsonFlag->excludes(csvFlag);
  rawFlag->excludes(jsonFlag)->excludes(csvFlag);
  search
      ->add_option("--expect", expect,
                   "Exit 1 when fewer than N distinct boards answer (e.g. --expect 3)")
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

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    env.out << app.help();
    return kExitSuccess;
  } catch (const CLI::CallForVersion& version) {
    env.out << version.what() << "\n";
    return kExitSuccess;
  } catch (const CLI::ParseError& error) {
    env.err << "pelinor-cli: " << error.what() << "\n"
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
    settings.format = json ? TableFormat::Json : csv ? TableFormat::Csv : TableFormat::Log;
    settings.raw = raw;
    return RunSearchCommand(settings, env);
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
  return RunConfigureCommand(settings, env);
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
