#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "protocol/board_record.h"

namespace pelinor::cli {

// The names a board object or CSV row carries in its "conflicts" field.
inline constexpr const char* kDuplicateIp = "duplicate-ip";
inline constexpr const char* kMacFromSeveralSenders = "mac-from-several-senders";
inline constexpr const char* kMacAnswersDiffer = "mac-answers-differ";
inline constexpr const char* kMaskNotContiguous = "mask-not-contiguous";
inline constexpr const char* kOutsideHostNetworks = "outside-host-networks";

struct ConflictReport {
  // One list per table entry, in table order, of the names above.
  std::vector<std::vector<std::string>> perEntry;
  // What a technician reads on stderr, one message a line.
  std::vector<std::string> messages;
};

// What is wrong with a board table: an IP address that two or more boards
// (by MAC) use, not counting DHCP; a MAC that answered from several senders
// or with answers that differ; a net mask whose one bits do not run
// unbroken from the left; an address in none of the host's IPv4 networks
// (interfaces that are up), which a board keeps until it is reconfigured.
ConflictReport FindConflicts(const std::vector<BoardRecord>& table,
                             const std::vector<Ipv4Interface>& host);

bool ContiguousMask(std::uint32_t mask);

// The networks of this host that a board can be in: those of interfaces that are up.
std::vector<const Ipv4Interface*> UpNetworks(const std::vector<Ipv4Interface>& host);

// Whether the address lies in the network of one of these addresses.
bool InNetworkOf(std::uint32_t address, const std::vector<const Ipv4Interface*>& networks);

// A sender in 127.0.0.0/8: a program on this host, such as pelinor-board.
bool IsLoopbackSender(const std::string& sender);
// What the warning of boards outside this host's networks adds when they
// all answered from loopback addresses.
inline constexpr const char* kStandInsNote =
    " (stand-in boards on this host answer from loopback addresses; expected when trying "
    "Pelinor without hardware)";

// Two answers of a MAC differ when anything the board said differs; the
// sender the answer came from is not part of that.
bool SameAnswer(const BoardRecord& a, const BoardRecord& b);

// Which entry of the table a configure of `mac` means: the last one with
// it, unless it answered from several senders with different answers; then
// the last one from `sender`, which must be given. A sender named `always`
// must be among the MAC's senders; otherwise it only settles such a case
// (a plan exported earlier names the sender the board had then). The error
// says what to do.
struct EntryChoice {
  std::optional<std::size_t> index;
  std::string error;       // empty when index is set or no entry has the MAC
  bool ambiguous = false;  // several senders, different answers
};
enum class SenderUse { Always, WhenAmbiguous };
EntryChoice ChooseEntry(const std::vector<BoardRecord>& table, const MacAddress& mac,
                        const std::optional<std::uint32_t>& sender, SenderUse use);

}  // namespace pelinor::cli
