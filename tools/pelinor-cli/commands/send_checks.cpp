#include "tools/pelinor-cli/commands/send_checks.h"

#include <algorithm>

#include "tools/pelinor-cli/commands/board_conflicts.h"

namespace pelinor::cli {

namespace {

bool Unicast(const MacAddress& mac) {
  return (mac[0] & 1) == 0 && std::any_of(mac.begin(), mac.end(), [](auto b) { return b != 0; });
}

}  // namespace

std::optional<std::string> RefuseRequest(const std::vector<BoardRecord>& table, std::size_t index,
                                         const BoardRecord& requested, AskedFor asked,
                                         const std::set<MacAddress>& movingAway) {
  const BoardRecord& board = table[index];
  // An address the board keeps is not new, whoever else reports it.
  if (!requested.UsesDhcp() && requested.IpAddress() != board.IpAddress()) {
    for (const BoardRecord& other : table) {
      if (other.Mac() == board.Mac() || other.UsesDhcp() ||
          other.IpAddress() != requested.IpAddress() || movingAway.count(other.Mac()) != 0) {
        continue;
      }
      return "IP address " + DottedText(requested.IpAddress()) + " is held by board " +
             MacText(other.Mac()) + " (answered from " + other.SenderAddress() + ")";
    }
  }
  if (asked.mask && !ContiguousMask(requested.NetMask())) {
    return "net mask " + DottedText(requested.NetMask()) +
           " is not contiguous: its one bits must run unbroken from the left, as in "
           "255.255.255.0";
  }
  if (asked.newMac && !Unicast(requested.NewMac())) {
    const bool zero = (requested.NewMac()[0] & 1) == 0;
    return "new MAC " + MacText(requested.NewMac()) + " is not a unicast address (" +
           (zero ? "all zero" : "a group address: its first byte is odd") +
           "); the board would refuse it";
  }
  return std::nullopt;
}

}  // namespace pelinor::cli
