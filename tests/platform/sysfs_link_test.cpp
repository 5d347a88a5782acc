#include "platform/posix/sysfs_link.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace pelinor::posix {
namespace {

TEST(UeventValue, FindsTheKeyOnItsOwnLine) {
  const std::string uevent = "DEVTYPE=wlan\nINTERFACE=wlp2s0\nIFINDEX=3\n";
  EXPECT_EQ(UeventValue(uevent, "DEVTYPE"), "wlan");
  EXPECT_EQ(UeventValue(uevent, "IFINDEX"), "3");
  EXPECT_EQ(UeventValue("INTERFACE=veth0\nIFINDEX=7", "IFINDEX"), "7");  // no last newline
  EXPECT_EQ(UeventValue(uevent, "DEV"), std::nullopt);                   // a prefix is no key
  EXPECT_EQ(UeventValue("XDEVTYPE=bridge\n", "DEVTYPE"), std::nullopt);
  EXPECT_EQ(UeventValue("", "DEVTYPE"), std::nullopt);
}

TEST(SysfsNumber, ReadsDecimalAndHexadecimal) {
  EXPECT_EQ(SysfsNumber("1\n"), 1u);
  EXPECT_EQ(SysfsNumber("65534\n"), 65534u);
  EXPECT_EQ(SysfsNumber("0x1802\n"), 0x1802u);
  EXPECT_EQ(SysfsNumber(""), std::nullopt);
  EXPECT_EQ(SysfsNumber("0x\n"), std::nullopt);
  EXPECT_EQ(SysfsNumber("12a\n"), std::nullopt);
  EXPECT_EQ(SysfsNumber("-1\n"), std::nullopt);
}

TEST(HardwareAddressText, IsWhatSysfsWrites) {
  EXPECT_EQ(HardwareAddressText({0xBE, 0x1F, 0x6F, 0xA5, 0x4F, 0x09}), "be:1f:6f:a5:4f:09");
  EXPECT_EQ(HardwareAddressText({}), "");
}

// A /sys of the test's own: the entry is believed only when it is the link
// the routing socket named (another namespace's /sys may hold a link of
// the same name).
class ReadSysfsLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: ctest runs each test as a process, many at once.
    std::string name = (std::filesystem::temp_directory_path() / "sysfs_link_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    const auto device = root_ / "devices" / "virtual" / "net" / "tap0";
    std::filesystem::create_directories(device);
    std::filesystem::create_directories(root_ / "class" / "net");
    std::filesystem::create_directory_symlink("../../devices/virtual/net/tap0",
                                              root_ / "class" / "net" / "tap0");
    Write(device / "uevent", "DEVTYPE=test\nINTERFACE=tap0\nIFINDEX=5\n");
    Write(device / "address", "be:1f:6f:a5:4f:49\n");
    Write(device / "tun_flags", "0x1802\n");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
  }

  std::filesystem::path root_;
  const std::vector<std::uint8_t> mac_ = {0xBE, 0x1F, 0x6F, 0xA5, 0x4F, 0x49};
};

TEST_F(ReadSysfsLinkTest, ReadsTheFactsOfThatLink) {
  const auto facts = ReadSysfsLink(root_.string(), "tap0", 5, mac_);
  ASSERT_TRUE(facts);
  EXPECT_EQ(*facts, (SysfsLinkFacts{"test", false, 0x1802u, true}));
  std::filesystem::create_directory(root_ / "devices" / "virtual" / "net" / "tap0" / "phy80211");
  EXPECT_TRUE(ReadSysfsLink(root_.string(), "tap0", 5, mac_)->wireless);
}

TEST_F(ReadSysfsLinkTest, BelievesNoEntryOfAnotherLink) {
  EXPECT_EQ(ReadSysfsLink(root_.string(), "tap0", 6, mac_), std::nullopt);  // another index
  auto other = mac_;
  other[5] = 0x4A;
  EXPECT_EQ(ReadSysfsLink(root_.string(), "tap0", 5, other), std::nullopt);  // another address
  EXPECT_EQ(ReadSysfsLink(root_.string(), "tap1", 5, mac_), std::nullopt);   // not there
  EXPECT_EQ(ReadSysfsLink(root_.string(), "..", 5, mac_), std::nullopt);     // no path
}

}  // namespace
}  // namespace pelinor::posix
