#pragma once

#include "platform/udp_socket.h"

namespace pelinor {

using Peer = UdpPeer;

enum class SendResult { Sent, WouldBlock, Failed };

}  // namespace pelinor
