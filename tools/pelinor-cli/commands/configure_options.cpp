/*
 * Declares the options of configure and turns what was given into ConfigureSettings. Declare ties
 * each option to a member, the parser fills the members, and Read checks them and copies them into
 * the settings. The command that Read returns holds its own copy of these, so running it does not
 * need this object any more.
 */
#include <CLI/CLI.hpp>
#include <utility>

#include "tools/pelinor-cli/commands/configure_command.h"
#include "tools/pelinor-cli/commands/shared_options.h"

namespace pelinor::cli {

namespace {

// A raw string, so its line breaks and indents appear in the help as they stand here. It has no
// newline at its end because HelpParagraphs puts the blank line between paragraphs.
constexpr const char* kExamples = R"(Examples:
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --ip 198.18.0.50 --verify
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --mask 255.255.0.0
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --ip 198.18.0.50 --dry-run
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --dhcp --interface eth0
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --new-mac 00:90:e2:1a:2b:3e
  pelinor-cli configure --mac 00:90:e2:1a:2b:3d --sender 198.18.0.7 --reset)";

class ConfigureOptions final : public CommandDeclaration {
 public:
  const char* Name() const override { return "configure"; }
  const char* Summary() const override {
    return "Search (log to stderr), then send new settings to the board with this MAC and wait "
           "for its answer (its log lines to stdout)";
  }
  std::string Footer() const override { return HelpParagraphs({kExamples, kExitStatusHelp}); }

  void Declare(CLI::App& command) override {
    command
        .add_option("--mac", mac_,
                    "The board to configure, by MAC address in either case; the last board "
                    "listed with it is chosen (e.g. --mac 00:90:e2:1a:2b:3d)")
        ->type_name("MAC")
        ->required();
    // Kept in a variable so that --dhcp can exclude it below.
    auto* ip = command.add_option(
        "--ip", ip_, "New IP address; also selects manual settings (e.g. --ip 198.18.0.50)");
    ip->type_name("A.B.C.D");
    command.add_option("--mask", mask_, "New net mask (e.g. --mask 255.255.255.0)")
        ->type_name("A.B.C.D");
    command.add_option("--gateway", gateway_, "New gateway address (e.g. --gateway 198.18.0.1)")
        ->type_name("A.B.C.D");
    // The parser refuses --dhcp together with --ip before Read is called, so ReadOwn has no check
    // for the pair. --mask and --gateway are not excluded and may be given with it.
    command
        .add_flag("--dhcp", dhcp_,
                  "Let the board take its settings from DHCP (the request carries IP 0.0.0.0; "
                  "e.g. --dhcp)")
        ->excludes(ip);
    command
        .add_option("--new-mac", newMac_,
                    "Give the board a new MAC address (e.g. --new-mac 00:90:e2:1a:2b:3e)")
        ->type_name("MAC");
    command.add_flag("--reset", reset_,
                     "Ask the board to reset to its default values (e.g. --reset)");
    command
        .add_option("--wait", wait_,
                    "Seconds to wait for the board's answer, default 5 (e.g. --wait 10)")
        ->type_name("SECONDS");
    command.add_flag("--verify", verify_,
                     "After the acknowledgement, search again and check that the board shows "
                     "the IP address, net mask and DHCP state that were sent (e.g. --verify)");
    command
        .add_option("--sender", sender_,
                    "When the MAC answered from several addresses with different settings: the "
                    "one meant; the request goes to it alone (e.g. --sender 198.18.0.7)")
        ->type_name("ADDRESS");
    command.add_flag("--dry-run", dryRun_,
                     "Search and check as for sending, then print the request's 27 bytes in hex "
                     "and their fields; send nothing (e.g. --dry-run)");
    command.add_flag("--force", force_,
                     "Send even what the checks stop: an address or a new MAC another board "
                     "holds, a mask that is not contiguous, a new MAC that is not unicast, no "
                     "change (e.g. --force)");
    shared_.Declare(command);
  }

  ReadCommand Read(const CLI::App& command, CliEnvironment& env) override {
    ConfigureSettings settings;
    // A failure in either step returns the message alone; the partly filled settings are dropped
    // and no command is made.
    if (const Status own = ReadOwn(command, settings); !own) return ReadCommand::Fail(own.Error());
    auto common = shared_.Read(env);
    if (!common) return ReadCommand::Fail(common.Error());
    settings.common = std::move(*common);
    // Captures the settings by value, because the command runs after this function has returned
    // and its local variable is gone.
    return ReadCommand::Ok(
        [settings](CliEnvironment& run) { return RunConfigureCommand(settings, run); });
  }

 private:
  // Each value given, in the order of the options; the first bad one's message.
  Status ReadOwn(const CLI::App& command, ConfigureSettings& settings) const {
    // Read without asking whether it was given, since the option is declared as required.
    const auto mac = ReadMacOption("--mac", mac_);
    if (!mac) return Status::Fail(mac.Error());
    settings.mac = *mac;
    // The two arrays run in step: index 1 joins --mask, settings.mask and mask_. A new dotted
    // option needs an entry at the same place in both, or its text would be stored in another
    // setting.
    const std::pair<const char*, std::optional<DottedValue>*> dotted[] = {
        {"--ip", &settings.ip}, {"--mask", &settings.mask}, {"--gateway", &settings.gateway}};
    const std::string* dottedText[] = {&ip_, &mask_, &gateway_};
    for (std::size_t i = 0; i < std::size(dotted); ++i) {
      // An option that was not given keeps its setting empty, so that it differs from one given
      // with a value. Its text is not checked either, as an empty string would be read as a bad
      // value.
      if (command.count(dotted[i].first) == 0) continue;
      const auto value = ReadDottedOption(dotted[i].first, *dottedText[i]);
      if (!value) return Status::Fail(value.Error());
      *dotted[i].second = *value;
    }
    if (command.count("--new-mac") != 0) {
      const auto newMac = ReadMacOption("--new-mac", newMac_);
      if (!newMac) return Status::Fail(newMac.Error());
      settings.newMac = *newMac;
    }
    if (command.count("--sender") != 0) {
      const auto sender = ReadAddressOption("--sender", sender_);
      if (!sender) return Status::Fail(sender.Error());
      settings.sender = *sender;
    }
    // Needs no count: without --wait the member still holds "5", which goes through the same check
    // as a typed value.
    const auto wait = ReadSecondsOption("--wait", wait_);
    if (!wait) return Status::Fail(wait.Error());
    settings.waitSeconds = *wait;
    // Flags are plain true or false, so they are copied with nothing to check.
    settings.dhcp = dhcp_;
    settings.reset = reset_;
    settings.verify = verify_;
    settings.force = force_;
    settings.dryRun = dryRun_;
    return Done();
  }

  SharedOptions shared_;
  // Values are kept as typed text and not as numbers or addresses, so the messages for bad ones
  // come from ReadOwn and not from the parser.
  std::string mac_, ip_, mask_, gateway_, newMac_, sender_, wait_ = "5";
  bool dhcp_ = false, reset_ = false, verify_ = false, force_ = false, dryRun_ = false;
};

}  // namespace

// The caller owns the object and sees it only as a CommandDeclaration; the class itself stays
// local to this source.
std::unique_ptr<CommandDeclaration> ConfigureDeclaration() {
  return std::make_unique<ConfigureOptions>();
}

}  // namespace pelinor::cli
