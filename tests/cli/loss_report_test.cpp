// Datagrams that never reached the exchange are reported, never passed over.
#include <gtest/gtest.h>

#include "platform/udp_endpoint.h"
#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/output/printer.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::testing {
namespace {

using LossReportTest = CliTest;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(LossReportTest, ANonzeroCountEndsTheRunOnStderrWithTheRemedyForItsCause) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    DatagramLosses losses;
    const char* count;  // nullptr: no report at all
    bool rmemRemedy;
    bool fastRemedy;
  } cases[] = {
      {"nothing lost", {"search"}, {0, 0}, nullptr, false, false},
      {"the system's buffer overflowed",
       {"search"},
       {3488, 0},
       "3488 datagrams were lost",
       true,
       false},
      {"the queue was full", {"search", "--json"}, {0, 12}, "12 datagrams were lost", false, true},
      {"both, already --fast", {"search", "--fast"}, {5, 7}, "12 datagrams were lost", true, false},
      {"configure",
       {"configure", "--mac", "00:90:e2:1a:2b:3c"},
       {2, 0},
       "2 datagrams were lost",
       true,
       false},
      // A warning, not an error: --quiet keeps it off stderr.
      {"--quiet", {"search", "--quiet"}, {3488, 0}, nullptr, false, false},
      // Windows keeps no count of a socket's drops: said so, never a 0.
      {"the system's count unknown",
       {"search"},
       {0, 4, false},
       "4 datagrams were lost before they could be read (those the system dropped cannot be "
       "known on Windows; 4 past",
       false,
       true},
  };
  boards.emplace_back();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    err.str("");
    endpoint.losses = c.losses;
    Run(c.args);
    const std::string text = err.str();
    EXPECT_EQ(Has(text, "were lost"), c.count != nullptr) << text;
    EXPECT_EQ(Has(text, "net.core.rmem_max"), c.rmemRemedy) << text;
    EXPECT_EQ(Has(text, "use --fast"), c.fastRemedy) << text;
    EXPECT_EQ(Has(text, "0 dropped by the system"),
              c.count != nullptr && c.losses.system == 0 && c.losses.systemKnown)
        << text;
    if (c.count != nullptr) {
      EXPECT_TRUE(Has(text, std::string("pelinor-cli: ") + c.count)) << text;
      EXPECT_TRUE(text.ends_with(c.fastRemedy ? "on each tick.\n" : "a larger buffer.\n")) << text;
    }
  }
}

// The remedy names the buffer this run's datagrams needed, and with --fast
// the --expect count that asks for it; the endpoint is sized by --expect.
TEST_F(LossReportTest, TheRemedyIsSizedForWhatTheRunBrought) {
  boards.resize(3);
  endpoint.losses = {9997, 0};
  Run({"search", "--fast"});
  EXPECT_EQ(expectedBoards, 0u);
  EXPECT_TRUE(Has(err.str(),
                  "pelinor-cli: give --expect 10000 (the datagrams this run brought), so that the "
                  "socket asks for a buffer of 8320000 bytes.\n"
                  "pelinor-cli: raise net.core.rmem_max to at least 8320000 (sysctl -w "
                  "net.core.rmem_max=8320000) or run with CAP_NET_ADMIN, so that the socket gets a "
                  "larger buffer.\n"))
      << err.str();

  err.str("");
  Run({"search", "--fast", "--expect", "20000"});
  EXPECT_EQ(expectedBoards, 20000u);
  EXPECT_FALSE(Has(err.str(), "give --expect")) << err.str();
  EXPECT_TRUE(Has(err.str(), "raise net.core.rmem_max to at least 8320000 ")) << err.str();

  EXPECT_EQ(cli::ReceiveBufferFor(0), kWantedReceiveBuffer);
  EXPECT_EQ(cli::ReceiveBufferFor(20000), 20000 * 832);
  EXPECT_EQ(cli::ReceiveBufferFor(1000000), 65536 * 832);
  // The table's reserve grows with --expect as the buffer does, and stops where it stops.
  EXPECT_EQ(cli::ReserveFor(0).records, 2048u);
  EXPECT_EQ(cli::ReserveFor(20000).records, 20000u);
  EXPECT_EQ(cli::ReserveFor(2000000000).records, 65536u);
  // A search that ends at the count (--fast --expect N) takes room for N alone.
  EXPECT_EQ(cli::ReserveFor(24, true).records, 24u);
  EXPECT_EQ(cli::ReserveFor(20000, true).records, 20000u);
  EXPECT_EQ(cli::ReserveFor(2000000000, true).records, 65536u);
  EXPECT_EQ(cli::ReserveFor(0, true).records, 2048u);
}

TEST_F(LossReportTest, VerboseTellsEachNewLossAsItHappens) {
  boards.emplace_back();
  int sleeps = 0;
  clock.onSleep = [&] {
    if (++sleeps == 3) endpoint.losses = {40, 0};
    if (sleeps == 6) endpoint.losses = {40, 2};
  };
  Run({"search", "--verbose"});
  const std::string text = err.str();
  const auto first = text.find("pelinor-cli: 40 datagrams lost so far (40 dropped by the system");
  const auto second =
      text.find("pelinor-cli: 42 datagrams lost so far (40 dropped by the system, 2");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_EQ(text.find("40 datagrams lost so far", first + 20), std::string::npos) << "told once";
  EXPECT_LT(second, text.find("42 datagrams were lost"));
}

}  // namespace
}  // namespace pelinor::testing
