// Host name and interfaces from the system, in the private namespace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/console.h"
#include "platform/firewall.h"
#include "platform/host_interfaces.h"
#include "platform/interfaces.h"
#include "platform/socket_startup.h"
#include "platform/socket_wait.h"
#include "platform/system_services.h"
#include "platform/udp_socket.h"

namespace pelinor {
namespace {

// Winsock's own name query fails until WSAStartup has run, so the start-up object is made first
// and lives to the end of the test. The bound of 80 matches the identify request, which keeps at
// most 79 characters of a host name: a name that passes here travels whole.
TEST(Win32System, ReadsTheHostName) {
  SocketStartup startup;
  ASSERT_TRUE(startup.Succeeded());
  OsSystemServices system;
  const auto name = system.HostName();
  ASSERT_TRUE(name);
  EXPECT_FALSE(name->empty());
  EXPECT_LT(name->size(), 80u);
}

TEST(Win32System, ListsTheLoopbackWithItsNetwork) {
  const auto links = ListIpv4Interfaces();
  const auto loopback = std::find_if(links.begin(), links.end(), [](const Ipv4Interface& link) {
    return link.address == 0x7F000001u;
  });
  // This has to be an ASSERT: the lines below dereference the iterator, which must not be the end.
  ASSERT_NE(loopback, links.end()) << links.size() << " addresses listed, none 127.0.0.1";
  EXPECT_EQ(loopback->netMask, 0xFF000000u);
  EXPECT_TRUE(loopback->up);
  EXPECT_TRUE(loopback->loopback);
  EXPECT_FALSE(loopback->broadcastCapable);
  EXPECT_FALSE(loopback->name.empty());
  // The host bits are all set: 0x7F000001 with the mask 0xFF000000 gives 0x7FFFFFFF,
  // 127.255.255.255. The address is worked out although the link itself is not broadcast capable.
  EXPECT_EQ(DirectedBroadcast(*loopback), 0x7FFFFFFFu);

  const auto names = ListInterfaceNames();
  // Both listings must spell an interface's name alike, or a name taken from one could not be
  // found in the other.
  EXPECT_NE(std::find(names.begin(), names.end(), loopback->name), names.end());
}

// What Wine shows of the namespace's links: their Linux names, loopback's
// kind, the rest as Ethernet (Wine has no other adapter types to give). The
// route of 255.255.255.255 is Linux's broadcast route on lo, which Wine does
// not see (it reads only the main table), so it may answer none.
TEST(Win32System, ListsTheHostsInterfacesAndTheBroadcastRoute) {
  const auto listing = ListHostInterfaces();
  ASSERT_TRUE(listing) << listing.Call() << ": " << listing.Error();
  const auto loopback = std::find_if(listing->begin(), listing->end(),
                                     [](const HostInterface& host) { return host.loopback; });
  ASSERT_NE(loopback, listing->end());
  EXPECT_EQ(loopback->kind, InterfaceKind::kLoopback);
  EXPECT_EQ(loopback->state, LinkState::kUp);
  // Exactly one address is required, which also makes the index 0 on the next line valid.
  ASSERT_EQ(loopback->ipv4.size(), 1u);
  EXPECT_EQ(loopback->ipv4[0], (InterfaceAddress{0x7F000001, 0xFF000000, 0, ""}));
  for (const HostInterface& host : *listing) {
    std::printf("  %s (%s): %s, %s %s\n", host.name.c_str(), host.description.c_str(),
                LinkStateName(host.state), InterfaceKindName(host.kind), host.kindDetail.c_str());
  }
  const auto route = RouteTo(0xFFFFFFFFu);
  if (route) {
    std::printf("  255.255.255.255 leaves by %s\n", route->interfaceName.c_str());
    // Index and name must both match within one and the same listed interface; two entries that
    // each match by half do not count.
    EXPECT_TRUE(std::any_of(listing->begin(), listing->end(), [&](const HostInterface& host) {
      return host.index == route->interfaceIndex && host.name == route->interfaceName;
    }));
  } else {
    std::printf("  255.255.255.255: %s: %s\n", route.Call(), route.Error().c_str());
    // Having no route is accepted, but only as a failure that names GetBestRoute as the call and
    // carries a text.
    EXPECT_STREQ(route.Call(), "GetBestRoute");
    EXPECT_FALSE(route.Error().empty());
  }
}

// Read only. Under Wine its firewall interface is a stand-in: what it
// answers is shown, and the verdict says Wine cannot tell.
TEST(Win32System, ReadsTheFirewallAsFarAsTheSystemShowsIt) {
  const FirewallReading reading = ReadFirewall();
  // The Windows part must be present before it is dereferenced below, and the packet filter part
  // must be absent on this system.
  ASSERT_TRUE(reading.windowsFirewall);
  EXPECT_FALSE(reading.packetFilter);
  const WindowsFirewall& firewall = *reading.windowsFirewall;
  // The reading must be about the running program itself. The check holds the executable's file
  // name, so renaming the test program means changing it here too.
  EXPECT_NE(firewall.program.find("win32_platform_tests.exe"), std::string::npos)
      << firewall.program;
  std::printf("  failure: %s\n  limitation: %s\n", firewall.failure.c_str(),
              firewall.limitation.c_str());
  for (const FirewallProfileState& state : firewall.currentProfiles) {
    std::printf("  current profile %s: on %d\n", FirewallProfileName(state.profile),
                state.enabled.value_or(-1));
  }
  std::printf("  rules read: %d, %u for this program\n  verdict: %s: %s\n", firewall.rulesRead,
              static_cast<unsigned>(firewall.rules.size()),
              ReplyVerdictName(firewall.verdict.verdict), firewall.verdict.reason.c_str());
  EXPECT_FALSE(firewall.verdict.reason.empty());
  // A reading with a stated limitation must not claim a verdict, so the verdict has to be unknown.
  // Without one, the reading must hold either a failure text or at least one current profile; an
  // empty result with no explanation fails.
  if (!firewall.limitation.empty()) {
    EXPECT_NE(firewall.limitation.find("Wine"), std::string::npos);
    EXPECT_EQ(firewall.verdict.verdict, ReplyVerdict::kUnknown);
  } else {
    EXPECT_TRUE(!firewall.failure.empty() || !firewall.currentProfiles.empty());
  }
}

// --raw promises the bytes as held: the C runtime's text mode would put a
// "\r" before every "\n".
TEST(Win32System, BinaryOutputWritesTheBytesAsGiven) {
  struct Case {
    bool binary;
    std::string want;
  };
  // Both rounds write the same five bytes. In text mode each "\n" gains a "\r", even one that
  // already follows a "\r", so "a\nb\r\n" becomes the seven bytes "a\r\nb\r\r\n". The text round
  // proves that the translation is really on, without which the binary round would prove nothing.
  for (const Case& c : {Case{false, "a\r\nb\r\r\n"}, Case{true, "a\nb\r\n"}}) {
    const std::string path = "binary_output_test.tmp";
    // Neither _O_TEXT nor _O_BINARY is given, so the descriptor starts in the C runtime's default
    // mode, which is text unless the program changes it.
    const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC, _S_IREAD | _S_IWRITE);
    ASSERT_GE(fd, 0);
    if (c.binary) UseBinaryOutput(fd);
    const std::string text = "a\nb\r\n";
    EXPECT_TRUE(WriteAll(fd, text.data(), text.size()));
    _close(fd);
    // Read in binary, because a text stream would turn "\r\n" back into "\n" and hide the
    // difference.
    std::ifstream in(path, std::ios::binary);
    const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Windows does not remove a file that is still open in this way, and the next round uses the
    // same path.
    in.close();
    std::remove(path.c_str());
    EXPECT_EQ(got, c.want) << (c.binary ? "binary" : "text");
  }
  EXPECT_FALSE(IsTerminal(kStandardOutput + 100));
}

TEST(Win32System, WaitsForADatagramOrTheTimeout) {
  SocketStartup startup;
  ASSERT_TRUE(startup.Succeeded());
  UdpSocket receiver;
  // Port 0 lets the system pick a free port; it is read back below so that the sender knows where
  // to send.
  ASSERT_TRUE(receiver.Open({kLoopbackAddress, 0}));
  const auto port = receiver.LocalAddress().ValueOr(UdpPeer{}).port;
  // Nothing has been sent yet, so the wait can only run out. This must come before the send, as a
  // queued datagram would make the socket ready.
  EXPECT_EQ(WaitForSocket(receiver.Fd(), false, std::chrono::milliseconds(20)).result,
            WaitResult::TimedOut);
  UdpSocket sender;
  ASSERT_TRUE(sender.Open({kLoopbackAddress, 0}));
  const std::uint8_t byte = 1;
  ASSERT_TRUE(sender.SendTo({&byte, 1}, {kLoopbackAddress, port}));
  // Five seconds is only a ceiling: the wait ends as soon as the datagram has arrived.
  const WaitOutcome ready = WaitForSocket(receiver.Fd(), false, std::chrono::seconds(5));
  EXPECT_EQ(ready.result, WaitResult::Ready);
  EXPECT_TRUE(ready.readable);
  // A socket with room is writable at once.
  EXPECT_TRUE(WaitForSocket(sender.Fd(), true, std::chrono::seconds(5)).writable);
}

}  // namespace
}  // namespace pelinor
