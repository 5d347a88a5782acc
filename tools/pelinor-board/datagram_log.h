#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/pelinor-board/board_sim.h"
#include "tools/pelinor-board/net_types.h"

namespace pelinor {

std::string PeerText(const Peer& peer);

// Bytes from the wire shown between quotes; anything but printable ASCII is
// written as \xNN so that a crafted host name cannot drive the terminal.
std::string QuotedBytes(std::span<const std::uint8_t> bytes);

// "in  127.0.0.1:40000 IdentifyRequest 24 bytes "Request ID from host""
std::string InLine(const Peer& sender, std::span<const std::uint8_t> datagram, RequestKind kind);

// "out 127.0.0.2 -> 127.0.0.1:40000 IdentityReply 187 bytes board 02:00:00:00:00:01";
// without a chosen source the arrow part is left out. verb is "out" or "drop".
// The MAC shown is the one the reply carries (every kind carries one first).
std::string OutLine(std::string_view verb, std::optional<std::uint32_t> source,
                    const Peer& destination, const OutgoingReply& reply);

}  // namespace pelinor
