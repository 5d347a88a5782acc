#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/datagram_endpoint.h"
#include "protocol/datagram.h"

namespace pelinor::testing {

// One receive, the datagram copied out: for tests that look at what came
// rather than at how it was handed over.
inline std::optional<ReceivedDatagram> ReceiveCopy(DatagramEndpoint& endpoint,
                                                   std::size_t maxSize = kMaxDatagramSize) {
  struct Copy final : DatagramHandler {
    std::optional<ReceivedDatagram> got;
    void Handle(const DatagramView& d) override {
      got = ReceivedDatagram{
          {d.bytes.begin(), d.bytes.end()}, std::string(d.senderAddress), d.senderPort};
    }
  } copy;
  endpoint.ReceiveFrom(maxSize, copy);
  return std::move(copy.got);
}

}  // namespace pelinor::testing
