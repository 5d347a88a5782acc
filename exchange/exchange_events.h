#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "protocol/board_record.h"

namespace pelinor {

// Where a received datagram came from, and how many bytes it held.
struct DatagramOrigin {
  std::string_view address;  // dotted text
  std::uint16_t port = 0;
  std::size_t length = 0;
};

// What the exchange did, as it did it. The views and the record are valid
// only while the event is being handled: a listener that keeps anything
// copies it.
struct SearchStarted {
  std::string_view address;  // the endpoint's local address and port
  int port = 0;
};
struct SearchCompleted {};
struct BoardAnswered {
  const BoardRecord& record;  // as just appended to the board table
  std::size_t index;          // its position there
  DatagramOrigin from;
};
struct BoardReconfigured {
  MacAddress mac;
  bool macChanged = false;
  DatagramOrigin from;
};
struct BadMacReported {
  MacAddress mac;
  DatagramOrigin from;
};
// A datagram of a kind the exchange does not act on.
struct DatagramIgnored {
  DatagramOrigin from;
};
// A datagram was waiting but never handed on: over-long, or the receive failed.
struct DatagramLost {};

using ExchangeEvent = std::variant<SearchStarted, SearchCompleted, BoardAnswered, BoardReconfigured,
                                   BadMacReported, DatagramIgnored, DatagramLost>;

class ExchangeListener {
 public:
  virtual ~ExchangeListener() = default;
  virtual void OnEvent(const ExchangeEvent& event) = 0;
};

}  // namespace pelinor
