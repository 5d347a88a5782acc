/*
 * Checks how option values are read: bad ones must stop a command before it touches the network,
 * and good ones must arrive unchanged. A table of command lines runs through the CliTest fixture,
 * whose fake endpoint records whether it was created and what was sent. Further tests follow
 * --port to the endpoint and look at --help, and the last two call ReadDottedOption and
 * ReadMacOption directly for the spellings that must be accepted.
 */
#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/arguments/option_values.h"

namespace pelinor::testing {
namespace {

struct BadCommandLine {
  // Goes into the test name, so it may hold only letters, digits and underscores. Rows may share
  // one, because the row's index is added to it.
  const char* family;
  std::vector<std::string> args;
  std::string message;  // part of what stderr must say
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one CliTest already has.
class BadCommandLineTest : public CliTest, public ::testing::WithParamInterface<BadCommandLine> {};

// Every bad value is refused with exit 2 before the endpoint is even made:
// nothing is sent, not even the search.
TEST_P(BadCommandLineTest, RefusedBeforeAnythingIsSent) {
  // With a board present, a search that slipped past the checks would have something to report,
  // which gives the empty output below its meaning.
  boards.push_back(Board{});
  EXPECT_EQ(Run(GetParam().args), cli::kExitUsage);
  // Stricter than the next check, which would still pass if an endpoint were opened and then left
  // unused.
  EXPECT_EQ(endpoint.createCalls, 0);
  EXPECT_TRUE(endpoint.sent.empty());
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
}

// Well formed, so in the rows that use it the refusal must come from the other option.
const std::string kMac = "00:90:e2:1a:2b:3d";

// Many rows sit just beyond a limit. The 31-digit octet still has an allowed length, so it is
// refused for its range, while 31 zeros and a 9 make 32 characters and are refused for length. In
// the mask row "0" and 30 spaces fill exactly 31 characters: a reader that stopped there would
// miss "junk" and take the octet as 0. "-0" is not an integer by these rules, but "-1" is one out
// of range.
INSTANTIATE_TEST_SUITE_P(
    Values, BadCommandLineTest,
    ::testing::Values(
        // usage
        BadCommandLine{"usage", {}, "a command is required: search, configure, apply, watch"},
        BadCommandLine{"usage", {"configure", "--ip", "198.18.0.5"}, "--mac is required"},
        BadCommandLine{
            "usage", {"configure", "--mac", kMac, "--ip", "1.2.3.4", "--dhcp"}, "excludes"},
        BadCommandLine{"usage", {"search", "--json", "--csv"}, "excludes"},
        BadCommandLine{"usage", {"search", "--raw", "--json"}, "excludes"},
        BadCommandLine{"usage", {"search", "--frobnicate"}, "--frobnicate"},
        // malformed MAC
        BadCommandLine{"mac",
                       {"configure", "--mac", "00:90:e2:1a:2b"},
                       "--mac \"00:90:e2:1a:2b\": expected a MAC address"},
        BadCommandLine{"mac", {"configure", "--mac", "00:90:e2:1a:2b:3d:4e"}, "--mac"},
        BadCommandLine{"mac", {"configure", "--mac", "00:90:e2:1a:2b:zz"}, "--mac"},
        BadCommandLine{"mac", {"configure", "--mac", "000:90:e2:1a:2b:3d"}, "--mac"},
        BadCommandLine{"mac", {"configure", "--mac", "00:90:e2::2b:3d"}, "--mac"},
        BadCommandLine{"mac", {"configure", "--mac", "00:90-e2:1a:2b:3d"}, "--mac"},
        BadCommandLine{"mac",
                       {"configure", "--mac", kMac, "--new-mac", "01:02"},
                       "--new-mac \"01:02\": expected a MAC address"},
        // dotted address not four octets
        BadCommandLine{"dotted",
                       {"configure", "--mac", kMac, "--ip", "198.18.0"},
                       "--ip \"198.18.0\": expected four octets"},
        BadCommandLine{"dotted",
                       {"configure", "--mac", kMac, "--mask", "255.255.255.0.0"},
                       "--mask \"255.255.255.0.0\": expected four octets"},
        BadCommandLine{"dotted",
                       {"configure", "--mac", kMac, "--gateway", ""},
                       "--gateway \"\": expected four octets"},
        // octet not an integer, by the dialog's reading rules
        BadCommandLine{"integer",
                       {"configure", "--mac", kMac, "--ip", "198.18.x.5"},
                       "--ip \"198.18.x.5\": octet 3 \"x\": Please enter an integer."},
        BadCommandLine{"integer",
                       {"configure", "--mac", kMac, "--ip", "198..0.5"},
                       "octet 2 \"\": Please enter an integer."},
        BadCommandLine{"integer",
                       {"configure", "--mac", kMac, "--mask", "-0.0.0.0"},
                       "octet 1 \"-0\": Please enter an integer."},
        BadCommandLine{"integer",
                       {"configure", "--mac", kMac, "--gateway", "1.2.3.12a"},
                       "octet 4 \"12a\": Please enter an integer."},
        BadCommandLine{"integer",
                       {"configure", "--mac", kMac, "--ip", "1.+.3.4"},
                       "octet 2 \"+\": Please enter an integer."},
        // out of range
        BadCommandLine{"range",
                       {"configure", "--mac", kMac, "--mask", "255.256.255.0"},
                       "--mask \"255.256.255.0\": octet 2 \"256\": Please enter an integer "
                       "between 0 and 255."},
        BadCommandLine{"range",
                       {"configure", "--mac", kMac, "--ip", "1.2.3.-1"},
                       "octet 4 \"-1\": Please enter an integer between 0 and 255."},
        BadCommandLine{
            "range",
            {"configure", "--mac", kMac, "--ip", "1.2.3.1234567890123456789012345678901"},
            "Please enter an integer between 0 and 255."},
        // an octet is read whole: what lies past the dialog's 31 characters counts
        BadCommandLine{
            "long",
            {"configure", "--mac", kMac, "--ip", "198.18.0." + std::string(31, '0') + "9"},
            "octet 4 \"" + std::string(31, '0') + "9\": longer than 31 characters"},
        BadCommandLine{
            "long",
            {"configure", "--mac", kMac, "--mask", "255.255.255.0" + std::string(30, ' ') + "junk"},
            "--mask"},
        // a bad value after good ones still stops everything
        BadCommandLine{"range",
                       {"configure", "--mac", kMac, "--ip", "1.2.3.4", "--gateway", "1.2.3.300"},
                       "--gateway \"1.2.3.300\""},
        // other values
        BadCommandLine{"wait", {"configure", "--mac", kMac, "--wait", "0"}, "--wait \"0\""},
        BadCommandLine{"wait", {"configure", "--mac", kMac, "--wait", "soon"}, "--wait"},
        BadCommandLine{"wait", {"configure", "--mac", kMac, "--wait", "-3"}, "--wait"},
        BadCommandLine{"expect", {"search", "--expect", "-1"}, "--expect \"-1\""},
        BadCommandLine{"expect", {"search", "--expect", "3x"}, "--expect"},
        // --port, for every command that opens the endpoint
        BadCommandLine{"port",
                       {"search", "--port", "65536"},
                       "--port \"65536\": expected a UDP port from 1 to 65535 (0: one the "
                       "system chooses)"},
        BadCommandLine{"port", {"configure", "--mac", kMac, "--port", "-1"}, "--port \"-1\""},
        BadCommandLine{"port", {"watch", "--port", "19999x"}, "--port \"19999x\""},
        BadCommandLine{"port", {"doctor", "--port", ""}, "--port \"\""},
        BadCommandLine{"port", {"apply", "plan.csv", "--port", "1e3"}, "--port \"1e3\""},
        BadCommandLine{"port",
                       {"doctor", "--port", "9999"},
                       "the boards' own port: bound to it, this program would take its own "
                       "requests for answers"},
        // interfaces
        BadCommandLine{"interface",
                       {"search", "--interface", "eth9"},
                       "--interface \"eth9\": there is no interface of that name; interfaces: lo "
                       "(127.0.0.1)"},
        BadCommandLine{
            "interface", {"configure", "--mac", kMac, "--interface", "eth9"}, "interfaces: lo"}),
    [](const ::testing::TestParamInfo<BadCommandLine>& row) {
      // The index runs over the whole table, not within a family: six usage rows take 0 to 5, so
      // the first MAC row is mac_6. It keeps the names unique, as GoogleTest requires, but a row
      // inserted early renames those after it.
      return std::string(row.param.family) + "_" + std::to_string(row.index);
    });

TEST_F(CliTest, InterfaceWithoutIpv4IsAUsageErrorThatSaysSo) {
  // Adds a name and no address. The interface then exists, and the message must differ from the
  // one for an unknown name such as eth9.
  inventory.names.push_back("wg0");
  EXPECT_EQ(Run({"search", "--interface", "wg0"}), cli::kExitUsage);
  EXPECT_NE(err.str().find("\"wg0\": this interface has no IPv4 address; interfaces: lo "
                           "(127.0.0.1), wg0 (no IPv4)"),
            std::string::npos)
      << err.str();
  EXPECT_TRUE(endpoint.sent.empty());
}

// The port reaches the endpoint; 0 and no --port leave it to the system.
TEST_F(CliTest, PortIsTheEndpointsToBind) {
  // 1 and 65535 are the ends of the accepted range; 65536 is refused in the table above.
  const std::pair<std::vector<std::string>, std::uint16_t> runs[] = {
      {{"search", "--port", "19999"}, 19999},
      {{"search", "--port", "1"}, 1},
      {{"search", "--port", "65535"}, 65535},
      {{"search", "--port", "0"}, 0},
      {{"search"}, 0}};
  for (const auto& [args, port] : runs) {
    // A value no row expects. Without it the last row could pass on the 0 left by the row before,
    // even if its run never set the port.
    localPort = 4242;
    EXPECT_EQ(Run(args), cli::kExitSuccess);
    EXPECT_EQ(localPort, port) << args.back();
  }
}

TEST_F(CliTest, HelpExplainsEveryOptionAndExitsZero) {
  // Help works without --mac, although configure refuses to run without it.
  EXPECT_EQ(Run({"configure", "--help"}), cli::kExitSuccess);
  // "Examples:" is a heading of the help text, not an option; it is looked for in the same way.
  for (const char* option :
       {"--mac", "--ip", "--mask", "--gateway", "--dhcp", "--new-mac", "--reset", "--wait",
        "--verify", "--interface", "--all-interfaces", "--fast", "--verbose", "Examples:"}) {
    EXPECT_NE(out.str().find(option), std::string::npos) << option;
  }
  EXPECT_TRUE(endpoint.sent.empty());
}

// The octet texts the dialog accepts are accepted here too, up to its 31
// characters.
TEST(DottedOption, ReadsOctetsAsTheDialogDoes) {
  // Each octet tries one liberty: a leading space, leading zeros, a plus sign, and 30 zeros with a
  // 9, which is exactly 31 characters. One more zero would make it the refused row of the table
  // above.
  const auto value = cli::ReadDottedOption("--ip", " 42.007.+5." + std::string(30, '0') + "9");
  // Has to stop the test on failure, because the next line reads the value.
  ASSERT_TRUE(value) << value.Error();
  // The inner parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(*value, (cli::DottedValue{42, 7, 5, 9}));
}

TEST(MacOption, TakesEitherCaseAndEitherSeparator) {
  const MacAddress expected{0x00, 0x90, 0xe2, 0x1a, 0x2b, 0x3d};
  // The last text gives the first octet as a single digit and must yield the same 0x00. Three
  // digits, or both separators in one address, are refused in the table above.
  for (const char* text : {"00:90:E2:1A:2B:3D", "00-90-e2-1a-2b-3d", "0:90:e2:1a:2b:3d"}) {
    const auto mac = cli::ReadMacOption("--mac", text);
    // The text is printed to tell which spelling failed; the ones after it are then not tried.
    ASSERT_TRUE(mac) << text;
    EXPECT_EQ(*mac, expected) << text;
  }
}

}  // namespace
}  // namespace pelinor::testing
