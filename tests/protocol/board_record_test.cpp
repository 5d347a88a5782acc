/*
 * Checks how the raw bytes of a board record map to addresses and texts, and how addresses and
 * MACs are written out. The record tests set bytes at fixed offsets and read them through the
 * accessors, or go the other way, so a wrong offset or byte order shows. The text writers are
 * compared with snprintf for each byte value in each position. The description and the sender
 * address lie side by side in the record, so further tests look at what happens at their border
 * and at the record's end.
 */
#include "protocol/board_record.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pelinor {
namespace {

TEST(Ipv4Field, StoresLeastSignificantByteFirst) {
  BoardRecord record;
  record.bytes[record_offset::kIpAddress + 0] = 0x09;
  record.bytes[record_offset::kIpAddress + 1] = 0x05;
  record.bytes[record_offset::kIpAddress + 2] = 0x10;
  record.bytes[record_offset::kIpAddress + 3] = 0xAC;
  EXPECT_EQ(DottedText(record.IpAddress()), "172.16.5.9");
  EXPECT_FALSE(record.UsesDhcp());

  record.SetNetMask(FromDottedOctets({255, 255, 255, 0}));
  EXPECT_EQ(record.bytes[record_offset::kNetMask + 0], 0);
  EXPECT_EQ(record.bytes[record_offset::kNetMask + 3], 255);
  EXPECT_EQ(DottedOctets(record.NetMask()), (std::array<std::uint8_t, 4>{255, 255, 255, 0}));

  record.SetIpAddress(0);
  EXPECT_TRUE(record.UsesDhcp());
  for (std::size_t i = 0; i < kIpv4FieldSize; ++i) {
    EXPECT_EQ(record.bytes[record_offset::kIpAddress + i], 0);
  }
}

// Every octet value in every position, against printf's "%u" as the oracle;
// written into kept storage, what it held is replaced.
TEST(DottedText, EveryOctetInEveryPositionAsPrintfWritesIt) {
  // Longer than any dotted address, so a writer that failed to cut the old content would leave a
  // visible tail.
  std::string kept = "255.255.255.255 and more";
  for (unsigned value = 0; value < 256; ++value) {
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t address = (0x7F0A6409u & ~(0xFFu << shift)) | (value << shift);
      char expected[16];
      std::snprintf(expected, sizeof expected, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF,
                    (address >> 8) & 0xFF, address & 0xFF);
      WriteDottedText(address, kept);
      ASSERT_EQ(kept, expected);
      ASSERT_EQ(DottedText(address), expected);
    }
  }
}

TEST(MacText, TwoLowercaseDigitsJoinedByColons) {
  EXPECT_EQ(MacText({0x00, 0x0A, 0x1B, 0x2D, 0x3E, 0x4F}), "00:0a:1b:2d:3e:4f");
  EXPECT_EQ(MacText({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "ff:ff:ff:ff:ff:ff");
}

// Every byte value in every position, against printf's "%02x" as the oracle.
TEST(MacText, EveryByteInEveryPositionAsPrintfWritesIt) {
  for (int value = 0; value < 256; ++value) {
    for (std::size_t position = 0; position < kMacSize; ++position) {
      // Six different bytes, so that two swapped positions cannot go unnoticed.
      MacAddress mac{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA};
      mac[position] = static_cast<std::uint8_t>(value);
      char expected[18];
      std::snprintf(expected, sizeof expected, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1],
                    mac[2], mac[3], mac[4], mac[5]);
      ASSERT_EQ(MacText(mac), expected) << "byte " << value << " at " << position;
    }
    std::string text;
    AppendHexByte(text, static_cast<std::uint8_t>(value));
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02x", value);
    ASSERT_EQ(text, expected);
  }
}

TEST(MacText, AppendKeepsWhatWasThere) {
  std::string line = "Mac addr: ";
  AppendMacText(line, {0x00, 0x90, 0xE2, 0x1A, 0x2B, 0x3D});
  EXPECT_EQ(line, "Mac addr: 00:90:e2:1a:2b:3d");
}

TEST(Description, EndsAtFirstZeroOrRunsIntoSenderAddress) {
  BoardRecord record;
  const std::string text = "Lab bench";
  std::copy(text.begin(), text.end(), record.bytes.begin() + record_offset::kDescription);
  EXPECT_EQ(record.Description(), "Lab bench");

  std::fill_n(record.bytes.begin() + record_offset::kDescription, kTextFieldSize, 'x');
  record.SetSenderAddress("127.0.0.2");
  EXPECT_EQ(record.Description(), std::string(80, 'x') + "127.0.0.2");
}

TEST(Description, NeverReadsPastTheRecord) {
  BoardRecord record;
  // Without a zero anywhere, only the record's end stops the text: 186 bytes less the offset 26
  // leaves 160.
  record.bytes.fill('y');
  EXPECT_EQ(record.Description().size(), kRecordSize - record_offset::kDescription);
  EXPECT_EQ(record.DescriptionView(), record.Description());
  // The view points into the record's own bytes and copies nothing, so it must not outlive the
  // record.
  EXPECT_EQ(record.DescriptionView().data(),
            reinterpret_cast<const char*>(record.bytes.data()) + record_offset::kDescription);
}

TEST(SenderAddress, KeepsTheRestOfTheField) {
  BoardRecord record;
  // The text takes bytes 0 to 7 of the field and its terminator byte 8; byte 20 lies beyond both
  // and must survive.
  record.bytes[record_offset::kSenderAddress + 20] = 0x5A;
  record.SetSenderAddress("10.1.2.3");
  EXPECT_EQ(record.SenderAddress(), "10.1.2.3");
  EXPECT_EQ(record.bytes[record_offset::kSenderAddress + 8], 0);
  EXPECT_EQ(record.bytes[record_offset::kSenderAddress + 20], 0x5A);
}

}  // namespace
}  // namespace pelinor
