#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/firewall.h"
#include "protocol/board_record.h"

namespace pelinor::cli {

// The commands the command line's messages hand a technician, written as
// they are typed on this host's system: a firewall rule that lets the
// boards' answers in, a configure that brings a board into a network, a
// temporary address that brings this host into a board's.

enum class HostSystem { Unknown, Linux, Windows };

// The system the firewall was read on: each has a reading of its own.
HostSystem SystemOf(const FirewallReading& reading);

// The port a message suggests for --port when none was chosen: below both
// Linux's and Windows' ranges of ports the system hands out, so that no
// other program's socket has it by chance.
inline constexpr std::uint16_t kSuggestedPort = 19999;

// How to let the answers in on this system, and who may: on Linux a rule
// for iptables, or for nft when nft's rules are the ones read to drop them,
// naming the port chosen with --port or, when none was (a rule for the port
// the system happened to pick would not hold for the next run),
// kSuggestedPort with the advice to run with it; on Windows the program's
// own rule, which names no port.
struct FirewallRemedy {
  // "as root", "run with --port 19999 and, as root", "in an administrator's console"
  std::string how;
  std::string command;  // empty for an unknown system
  // "HOW: COMMAND", or empty.
  std::string Line() const { return command.empty() ? std::string() : how + ": " + command; }
};
FirewallRemedy LetTheAnswersIn(const FirewallReading& reading, std::uint16_t chosenPort);

// What the firewall was read to do to the answers.
RulesVerdict FirewallVerdict(const FirewallReading& reading);

// A word of a command line as a POSIX shell takes it back: unchanged when it
// holds nothing the shell acts on, else in single quotes.
std::string ShellWord(std::string_view word);

// "pelinor-cli configure --mac M --ip A --mask K", then `reach` (the option
// that reaches the board, e.g. "--interface eth1"; may be empty) and
// --port N when a port was chosen.
std::string ConfigureCommand(const MacAddress& mac, std::uint32_t ip, std::uint32_t mask,
                             const std::string& reach, std::uint16_t port);

// The command that gives this host `address` in the network of `mask` on
// the interface `interfaceName` until it is taken away or the host
// restarts: "ip addr add A/LEN dev IF" on Linux, "netsh interface ipv4 add
// address "IF" A K" on Windows. Empty for an unknown system.
std::string HostAddressCommand(HostSystem system, const std::string& interfaceName,
                               std::uint32_t address, std::uint32_t mask);

// Who may run HostAddressCommand's command: "as root", "in an
// administrator's console".
const char* AdministratorOf(HostSystem system);

// The one bits of a contiguous mask: 24 for 255.255.255.0.
int PrefixLength(std::uint32_t mask);
// "198.18.1.7/24": an address with its mask's prefix length.
std::string AddressWithPrefix(std::uint32_t address, std::uint32_t mask);
// "198.18.1.0/24": the network an address is in.
std::string NetworkWithPrefix(std::uint32_t address, std::uint32_t mask);

}  // namespace pelinor::cli
