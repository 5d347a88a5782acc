#include "tools/pelinor-cli/commands/shared_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace pelinor::cli {

namespace {

// The longest search a command asks for: an hour, far more than any network needs.
constexpr int kMostSearchSeconds = 3600;

}  // namespace

void SharedOptions::Declare(CLI::App& command) {
  command
      .add_option("--interface", interfaces_,
                  "Send to the directed broadcast address of this IPv4 interface instead of "
                  "255.255.255.255; repeat for more (e.g. --interface eth0 --interface lo)")
      ->type_name("NAME")
      ->allow_extra_args(false);
  command
      .add_option("--to", to_,
                  "Also send to this unicast or directed broadcast address, e.g. of a network "
                  "beyond a router; repeat for more (e.g. --to 198.19.7.255)")
      ->type_name("ADDRESS")
      ->allow_extra_args(false);
  command.add_flag("--all-interfaces", allInterfaces_,
                   "Send to every IPv4 interface that is up and can broadcast, and to the "
                   "loopback one (e.g. --all-interfaces)");
  command.add_flag("--fast", fast_,
                   "Take every reply as it arrives instead of one on each 100 ms tick, so that "
                   "large networks are listed before \"Search Complete\" (e.g. --fast)");
  command.add_flag("--verbose", verbose_,
                   "One line on stderr per datagram sent and received, and the receive buffer "
                   "size (e.g. --verbose)");
  command.add_flag("-q,--quiet", quiet_,
                   "Only errors on stderr: no search log there, no warnings (e.g. --quiet)");
  command
      .add_option("--seconds", seconds_,
                  "How long each search lasts before \"Search Complete\", 1 to 3600, default " +
                      std::to_string(defaultSeconds_) + " (e.g. --seconds 2)")
      ->type_name("N");
  command
      .add_option("--port", port_,
                  "Bind this local UDP port, which the boards answer to, so that a firewall rule "
                  "can name it; 0 or none: one the system chooses (e.g. --port 19999)")
      ->type_name("N");
}

Checked<CommonSettings> SharedOptions::Read(CliEnvironment& env) const {
  CommonSettings settings;
  settings.fast = fast_;
  settings.verbose = verbose_;
  settings.quiet = quiet_;
  const auto seconds = ReadCountOption("--seconds", seconds_);
  if (!seconds || *seconds < 1 || *seconds > kMostSearchSeconds) {
    return Checked<CommonSettings>::Fail("--seconds \"" + seconds_ +
                                         "\": expected a whole number of seconds from 1 to " +
                                         std::to_string(kMostSearchSeconds) + ", e.g. 5");
  }
  settings.searchSeconds = *seconds;
  const auto port = ReadPortOption("--port", port_);
  if (!port) return Checked<CommonSettings>::Fail(port.Error());
  settings.localPort = *port;
  const bool named = !interfaces_.empty() || allInterfaces_;
  const auto targets = ChooseTargets(interfaces_, allInterfaces_,
                                     named ? env.readInventory() : InterfaceInventory{});
  if (!targets) return Checked<CommonSettings>::Fail(targets.Error());
  settings.targets = *targets;
  for (const std::string& to : to_) {
    const auto address = ReadAddressOption("--to", to);
    if (!address) return Checked<CommonSettings>::Fail(address.Error());
    const bool known = std::any_of(settings.targets.begin(), settings.targets.end(),
                                   [&](const BroadcastTarget& t) { return t.address == *address; });
    if (!known) settings.targets.push_back({"", *address});
  }
  return Checked<CommonSettings>::Ok(std::move(settings));
}

}  // namespace pelinor::cli
