/*
 * Checks the broadcast address that DirectedBroadcast picks for an interface. Each row gives an
 * address, a mask and the broadcast the system reported. The report is kept when it lies in the
 * address's network and is not the address itself; otherwise the address with all its host bits
 * set is expected.
 */
#include <gtest/gtest.h>

#include "platform/interfaces.h"

namespace pelinor {
namespace {

struct BroadcastCase {
  const char* name;
  std::uint32_t address;
  std::uint32_t netMask;
  // Zero stands for no report.
  std::uint32_t reported;
  // In the wider_network row the mask 0xFFFE0000 leaves 17 host bits, so 0xC6120701 becomes
  // 0xC613FFFF.
  std::uint32_t expected;
};

class DirectedBroadcastTest : public ::testing::TestWithParam<BroadcastCase> {};

TEST_P(DirectedBroadcastTest, IsTheBroadcastOfTheAddressesNetwork) {
  Ipv4Interface link;
  link.address = GetParam().address;
  link.netMask = GetParam().netMask;
  link.broadcast = GetParam().reported;
  EXPECT_EQ(DirectedBroadcast(link), GetParam().expected);
}

// 198.18.7.1/24 throughout, unless the row says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Reports, DirectedBroadcastTest,
    ::testing::Values(
        BroadcastCase{"reported", 0xC6120701, 0xFFFFFF00, 0xC61207FF, 0xC61207FF},
        // "brd 198.18.7.0": what the system was told, kept.
        BroadcastCase{"reported_all_zeros", 0xC6120701, 0xFFFFFF00, 0xC6120700, 0xC6120700},
        BroadcastCase{"none_reported", 0xC6120701, 0xFFFFFF00, 0, 0xC61207FF},
        BroadcastCase{"the_address_itself", 0xC6120701, 0xFFFFFF00, 0xC6120701, 0xC61207FF},
        BroadcastCase{"second_address_itself", 0xC6120732, 0xFFFFFF00, 0xC6120732, 0xC61207FF},
        BroadcastCase{"outside_its_network", 0xC6120701, 0xFFFFFF00, 0xC61208FF, 0xC61207FF},
        BroadcastCase{"wider_network", 0xC6120701, 0xFFFE0000, 0, 0xC613FFFF},
        BroadcastCase{"loopback", 0x7F000001, 0xFF000000, 0, 0x7FFFFFFF}),
    [](const ::testing::TestParamInfo<BroadcastCase>& row) { return row.param.name; });

}  // namespace
}  // namespace pelinor
