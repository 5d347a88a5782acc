#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/firewall.h"
#include "platform/host_interfaces.h"
#include "protocol/board_record.h"
#include "tools/pelinor-cli/output/remedies.h"

namespace pelinor::cli {

// What doctor found, as the printer writes it (doctor_text.h): the
// interfaces, the searches and who answered them, the boards that need a
// word, the firewall and the verdict.

// One interface, and why no search went to it when none did.
struct DoctorInterface {
  HostInterface link;
  std::string notSearched;  // empty: searched
};

// One answer to one search.
struct DoctorAnswer {
  BoardRecord record;       // as it answered, its sender written in
  double delaySeconds = 0;  // from the request to the answer's arrival
};

// One search, sent and awaited on its own so that each answer is that of
// its request.
struct DoctorSearch {
  // "255.255.255.255" for the plain search, an interface's name, or the
  // address of a --to.
  std::string name;
  std::string interfaceName;  // empty unless it went to an interface
  bool plain = false;         // 255.255.255.255 alone, as a search without options
  std::vector<std::uint32_t> addresses;
  std::vector<DoctorAnswer> answers;  // in the order they arrived
};

// "1 board", "3 boards".
inline std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "a, b, c".
inline std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// How many boards (MACs) answered a search.
inline std::size_t BoardsHeard(const DoctorSearch& search) {
  std::vector<MacAddress> macs;
  for (const DoctorAnswer& answer : search.answers) {
    if (std::find(macs.begin(), macs.end(), answer.record.Mac()) == macs.end()) {
      macs.push_back(answer.record.Mac());
    }
  }
  return macs.size();
}

// A board as every search heard it, and what it takes to reach it.
struct DoctorBoard {
  BoardRecord record;  // its last answer
  std::vector<std::string> senders;
  std::vector<std::string> heardBy;  // the names of the searches it answered
  bool reachedByPlain = false;
  std::string reach;       // the option a search needs for it; empty: none
  std::string answeredOn;  // the interface whose network it answered on; empty: not known
  bool standIn = false;    // every answer came from a loopback address
  bool outside = false;    // its address is in none of this host's networks
  // For a board outside: the configure that brings it into the network it
  // answered on, and the command that brings this host into the board's;
  // each empty, with the reason in `why`, when none can be given.
  std::string configure;
  std::uint32_t configureAddress = 0;
  std::string hostCommand;
  std::uint32_t hostAddress = 0;
  std::string why;
};

// A line of the verdict: prose, or a command shown whole on a line of its own.
struct VerdictLine {
  std::string text;
  bool command = false;

  friend bool operator==(const VerdictLine&, const VerdictLine&) = default;
};

struct DoctorReport {
  std::vector<DoctorInterface> interfaces;
  std::string interfacesFailure;  // why none could be listed
  std::optional<Route> broadcastRoute;
  std::string routeFailure;  // why the route is not known
  int searchSeconds = 0;
  std::uint16_t localPort = 0;   // where every answer came
  std::uint16_t chosenPort = 0;  // --port; 0: the system chose
  std::vector<DoctorSearch> searches;
  std::vector<DoctorBoard> boards;  // every board, in the order first heard
  FirewallReading firewall;
  HostSystem system = HostSystem::Unknown;
  std::vector<VerdictLine> verdict;
  bool answered = false;  // any board answered any search
};

}  // namespace pelinor::cli
