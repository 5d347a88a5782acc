// The start-up rule: version 1.1 asked for, and only 1.1 granted counts.
#include "platform/win32/winsock_startup.h"

#include <gtest/gtest.h>

#include "platform/socket_startup.h"

namespace pelinor::win32 {
namespace {

// StartWinsock11 takes plain function pointers, which carry no state of their own, so the fake
// keeps its orders and its records in static members. A test sets the result and the granted
// version before the call and reads the rest after it.
struct FakeWinsock {
  static inline int result = 0;
  static inline WORD granted = 0;
  static inline WORD requested = 0;
  static inline int cleanups = 0;

  static int WSAAPI Startup(WORD version, LPWSADATA data) {
    requested = version;
    data->wVersion = granted;
    // The highest supported version is 2.2 in each case, so code that judged by this field instead
    // of wVersion would refuse even the Granted11 case.
    data->wHighVersion = MAKEWORD(2, 2);
    return result;
  }
  static int WSAAPI Cleanup() {
    ++cleanups;
    return 0;
  }
};

struct StartupCase {
  const char* name;
  int result;
  WORD granted;
  bool started;
  int cleanups;  // a start-up that succeeded is always taken back when refused
};

class WinsockStartup : public testing::TestWithParam<StartupCase> {};

TEST_P(WinsockStartup, StartsOnlyWhenVersion11IsGranted) {
  const StartupCase& c = GetParam();
  // Static members outlive a case, so all four are set anew; otherwise the clean-ups of earlier
  // cases would be counted again.
  FakeWinsock::result = c.result;
  FakeWinsock::granted = c.granted;
  FakeWinsock::requested = 0;
  FakeWinsock::cleanups = 0;
  EXPECT_EQ(StartWinsock11(&FakeWinsock::Startup, &FakeWinsock::Cleanup), c.started);
  EXPECT_EQ(FakeWinsock::requested, MAKEWORD(1, 1));
  EXPECT_EQ(FakeWinsock::cleanups, c.cleanups);
}

// MAKEWORD takes the major version first, as the low byte. The last two cases fail in the start-up
// itself, so there is nothing to take back and no clean-up is expected.
INSTANTIATE_TEST_SUITE_P(
    Grants, WinsockStartup,
    testing::Values(StartupCase{"Granted11", 0, MAKEWORD(1, 1), true, 0},
                    StartupCase{"Granted22", 0, MAKEWORD(2, 2), false, 1},
                    StartupCase{"Granted10", 0, MAKEWORD(1, 0), false, 1},
                    StartupCase{"Granted21", 0, MAKEWORD(2, 1), false, 1},
                    StartupCase{"NotSupported", WSAVERNOTSUPPORTED, MAKEWORD(2, 2), false, 0},
                    StartupCase{"SystemNotReady", WSASYSNOTREADY, 0, false, 0}),
    [](const testing::TestParamInfo<StartupCase>& row) { return std::string(row.param.name); });

TEST(SocketStartup, TheSystemGrantsVersion11AndTheSocketsWork) {
  SocketStartup startup;
  ASSERT_TRUE(startup.Succeeded());
  const SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  EXPECT_NE(probe, INVALID_SOCKET) << WSAGetLastError();
  closesocket(probe);
}

}  // namespace
}  // namespace pelinor::win32
