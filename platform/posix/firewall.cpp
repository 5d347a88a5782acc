/*
 * Reads the packet filter for the ports answers can arrive at: the given local port alone, or else
 * the range found under /proc.
 */
#include "platform/firewall.h"

#include "platform/posix/packet_filter.h"

namespace pelinor {

FirewallReading ReadFirewall(std::optional<std::uint16_t> localPort) {
  const PortRange answerPorts =
      localPort ? PortRange{*localPort, *localPort} : posix::LocalPortRange("/proc");
  FirewallReading reading;
  reading.packetFilter = posix::ReadPacketFilter({}, answerPorts);
  return reading;
}

}  // namespace pelinor
