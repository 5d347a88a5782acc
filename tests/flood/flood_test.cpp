// A hundred thousand datagrams of every shape poured into one exchange. The
// expected log and table are worked out here from the datagrams alone, line by
// line from the reply rules, so a fault in the exchange's own formatting or
// bookkeeping cannot hide in the expectation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exchange/board_exchange.h"
#include "tests/support/fake_endpoint.h"

namespace pelinor {
namespace {

using testing::FakeEndpoint;
using testing::FakeSystem;

constexpr std::size_t kDatagrams = 100'000;
constexpr std::size_t kLongest = 2'000;
// The longest datagram that Expect still counts; one byte more and it leaves no trace in the log
// or the table.
constexpr std::size_t kReadable = kMaxDatagramSize;
constexpr std::uint64_t kSeed = 20261231;

// The refresh count is compared with the one Expect works out. A call to ShowMessage fails the
// test, because polling alone must not raise a message.
class CountingHooks final : public ExchangeHooks {
 public:
  int refreshes = 0;
  void RefreshLog() override { ++refreshes; }
  void ShowMessage(const std::string&) override { ADD_FAILURE() << "no message expected"; }
  int ChooseBoard(const std::vector<std::string>&) override { return -1; }
  bool EditSettings(ConfigFormValues&) override { return false; }
};

// The type bytes of the kinds that mean something, with and without bit 7,
// drawn half of the time so that every rule is exercised often.
constexpr std::uint8_t kBit7 = type_byte::kMacChangedBit;
constexpr std::array<std::uint8_t, 6> kMeaningfulTypes = {
    type_byte::kIdentify,          type_byte::kIdentify | kBit7, type_byte::kConfigure,
    type_byte::kConfigure | kBit7, type_byte::kBadMac,           type_byte::kBadMac | kBit7};

// Draws the type first, because one of the four length choices depends on it, then fills the bytes
// at random and writes the type over the first. Type and length are otherwise independent, so
// known kinds also turn up cut short, empty or too long.
ReceivedDatagram RandomDatagram(std::mt19937_64& rng) {
  auto below = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  const std::uint8_t type = below(2) == 0 ? kMeaningfulTypes[below(kMeaningfulTypes.size())]
                                          : static_cast<std::uint8_t>(below(256));
  std::size_t length = 0;
  switch (below(4)) {
    case 0:
      length = below(kLongest + 1);
      break;
    case 1:
      length = below(201);
      break;  // short ones: cut records
    case 2:   // the kind's own length
      length = (type & type_byte::kKindMask) == type_byte::kIdentify ? kIdentityReplySize
                                                                     : kMacReplySize;
      break;
    default:
      // Runs from kReadable - 100 to kReadable + 100, so the limit itself and the lengths one byte
      // to either side can be drawn.
      length = kReadable - 100 + below(201);
      break;  // around the cut-off
  }
  std::vector<std::uint8_t> bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  if (length > 0) bytes[0] = type;
  // Boards on DHCP report an address of zero.
  if (below(4) == 0) {
    // The record begins after the type byte, hence the 1. The loop below also stops at length,
    // since a short datagram may end before or inside the address field.
    const std::size_t ip = 1 + record_offset::kIpAddress;
    for (std::size_t i = ip; i < ip + kIpv4FieldSize && i < length; ++i) bytes[i] = 0;
  }
  const std::string sender = std::to_string(below(256)) + "." + std::to_string(below(256)) + "." +
                             std::to_string(below(256)) + "." + std::to_string(below(256));
  return {std::move(bytes), sender, static_cast<std::uint16_t>(below(65536))};
}

// A byte past the end reads as 0, so a cut datagram is treated as if the rest of it were zeros.
// Mac and RecordOf both rely on this.
std::uint8_t At(const std::vector<std::uint8_t>& bytes, std::size_t i) {
  return i < bytes.size() ? bytes[i] : 0;
}

// The MAC that a reply carries right after its type byte.
std::string Mac(const std::vector<std::uint8_t>& datagram) {
  // Six pairs of hex digits and five colons make 17 characters, and the closing zero makes 18.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", At(datagram, 1),
                At(datagram, 2), At(datagram, 3), At(datagram, 4), At(datagram, 5),
                At(datagram, 6));
  return text;
}

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// The bytes a board reported, with the sender's text written over its field.
RecordBytes RecordOf(const ReceivedDatagram& d) {
  RecordBytes record{};
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = At(d.bytes, 1 + i);
  std::size_t at = record_offset::kSenderAddress;
  for (char c : d.senderAddress) record[at++] = static_cast<std::uint8_t>(c);
  record[at] = 0;
  return record;
}

std::string IdentityLines(const ReceivedDatagram& d, const RecordBytes& r) {
  const auto description = r.begin() + record_offset::kDescription;
  const auto descriptionEnd = std::find(description, r.end(), std::uint8_t{0});
  std::string lines =
      "Response from " + d.senderAddress + ": " + std::string(description, descriptionEnd) + "\r\n";
  lines += "    Mac addr: " + Mac(d.bytes) + "\r\n";
  const auto ip = r.begin() + record_offset::kIpAddress;
  if (std::all_of(ip, ip + kIpv4FieldSize, [](std::uint8_t b) { return b == 0; })) {
    lines += "    (Using DHCP)\r\n";
  } else {
    // The field holds its value least significant byte first: the first
    // dotted octet is its last byte.
    const std::size_t m = record_offset::kNetMask;
    char mask[64];
    // %2d pads a single digit with a space: a field of 0, 255, 255, 255 gives "255:255:255: 0".
    std::snprintf(mask, sizeof mask, "    Mask = %2d:%2d:%2d:%2d\r\n", r[m + 3], r[m + 2], r[m + 1],
                  r[m]);
    lines += mask;
  }
  return lines;
}

// Reads the first byte, so the datagram must not be empty; Expect sees to that. Both MACs in the
// text come from the same field of the reply.
std::string AckLines(const ReceivedDatagram& d) {
  const std::string mac = Mac(d.bytes);
  std::string lines = "Board at MAC addr: " + mac + " reconfigured\r\n";
  if ((d.bytes[0] & type_byte::kMacChangedBit) != 0) {
    lines += "new MAC is " + mac + " reconfigured\r\n   (Board will reset with new parameters)\r\n";
  } else {
    lines += "MAC is unchanged addr: " + mac + "\r\n";
  }
  return lines;
}

struct Expected {
  std::string log;
  std::vector<RecordBytes> table;
  int refreshes = 0;
};

// Replays the exchange by its reply rules: datagram n belongs to tick n, and each logged event
// adds one refresh. The opening line counts as the first.
Expected Expect(const std::vector<ReceivedDatagram>& datagrams, int port) {
  Expected e;
  e.log = "Using address 0.0.0.0, port " + std::to_string(port) + " to find remote boards.\r\n";
  e.refreshes = 1;
  for (std::size_t tick = 1; tick <= datagrams.size(); ++tick) {
    const ReceivedDatagram& d = datagrams[tick - 1];
    // Empty and overlong datagrams add nothing, yet they still use up their tick.
    if (!d.bytes.empty() && d.bytes.size() <= kReadable) {
      switch (d.bytes[0] & type_byte::kKindMask) {
        case type_byte::kIdentify: {
          const auto record = RecordOf(d);
          e.log += IdentityLines(d, record);
          // Appended each time, so a board that answers twice has two entries, in order of
          // arrival.
          e.table.push_back(record);
          ++e.refreshes;
          break;
        }
        case type_byte::kConfigure:
          e.log += AckLines(d);
          ++e.refreshes;
          break;
        case type_byte::kBadMac:
          e.log += "Bad MAC addr for Board at MAC addr: " + Mac(d.bytes) + " reconfigured\r\n \r\n";
          ++e.refreshes;
          break;
        default:
          break;
      }
    }
    // Checked after the datagram, so what arrives in the last search tick is logged before this
    // line. The tick passes this value once, so the line comes once.
    if (tick == static_cast<std::size_t>(kSearchTicks)) {
      e.log += "Search Complete\r\n";
      ++e.refreshes;
    }
  }
  return e;
}

std::string Around(const std::string& text, std::size_t at) {
  const std::size_t from = at < 80 ? 0 : at - 80;
  return text.substr(from, 160);
}

TEST(Flood, EveryReadableDatagramIsLoggedAndKeptExactlyAsItsBytesSay) {
  std::mt19937_64 rng(kSeed);
  std::vector<ReceivedDatagram> datagrams;
  datagrams.reserve(kDatagrams);
  for (std::size_t i = 0; i < kDatagrams; ++i) datagrams.push_back(RandomDatagram(rng));

  FakeEndpoint::State state;
  FakeSystem system;
  CountingHooks hooks;
  state.incoming.assign(datagrams.begin(), datagrams.end());
  BoardExchange exchange(std::make_unique<FakeEndpoint>(state), system, hooks);
  for (std::size_t i = 0; i < kDatagrams; ++i) exchange.Tick();
  ASSERT_TRUE(state.incoming.empty());
  EXPECT_EQ(system.elapsedMilliseconds, 0) << "nothing may wait in a tick";

  const Expected expected = Expect(datagrams, state.localPort);
  const std::string& log = exchange.LogText();
  const auto diff = std::mismatch(log.begin(), log.end(), expected.log.begin(), expected.log.end());
  // Both ends are tested because mismatch stops at the shorter text, and a log that merely lacks
  // its tail would otherwise pass.
  if (diff.first != log.end() || diff.second != expected.log.end()) {
    const auto at = static_cast<std::size_t>(diff.first - log.begin());
    FAIL() << "log differs at byte " << at << " of " << log.size() << " (expected "
           << expected.log.size() << ")\n  got:      " << ::testing::PrintToString(Around(log, at))
           << "\n  expected: " << ::testing::PrintToString(Around(expected.log, at));
  }

  const auto& table = exchange.BoardTable();
  // Has to stop the test when the sizes differ, since the loop indexes both tables by the first
  // one's size.
  ASSERT_EQ(table.size(), expected.table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    ASSERT_EQ(table[i].bytes, expected.table[i]) << "board table entry " << i;
  }
  EXPECT_EQ(hooks.refreshes, expected.refreshes);

  // The flood must have held every shape the rules tell apart.
  const auto count = [&](auto predicate) {
    return std::count_if(datagrams.begin(), datagrams.end(), predicate);
  };
  EXPECT_GT(count([](const auto& d) { return d.bytes.size() > kReadable; }), 1000);
  // A quarter of the lengths are drawn from 0 to 200, which alone makes about 124 empty datagrams
  // in 100,000.
  EXPECT_GT(count([](const auto& d) { return d.bytes.empty(); }), 10);
  EXPECT_GT(expected.table.size(), 10'000u);
}

}  // namespace
}  // namespace pelinor
