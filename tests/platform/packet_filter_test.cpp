// The Linux packet filter's reading against a /proc, a /sys and listing
// tools of the test's own.
#include "platform/posix/packet_filter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pelinor::posix {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary tree with proc, sys and bin, and sources_ pointing into it. A test
// first writes the files and tools it wants found, then calls ReadPacketFilter; whatever it does
// not write is absent.
class PacketFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: ctest runs each test as a process, many at once.
    std::string name = (fs::temp_directory_path() / "packet_filter_test.XXXXXX").string();
    // mkdtemp fills in the X's in place, which is why the name is a writable string and root_ is
    // set only afterwards.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    fs::create_directories(root_ / "proc" / "net");
    fs::create_directories(root_ / "sys" / "module");
    fs::create_directories(root_ / "bin");
    sources_.proc = (root_ / "proc").string();
    sources_.sys = (root_ / "sys").string();
    // Each tool has a list of paths. With the single entry under bin, the machine's own nft and
    // iptables are not run.
    sources_.nft = {(root_ / "bin" / "nft").string()};
    sources_.iptables = {(root_ / "bin" / "iptables").string()};
  }
  void TearDown() override { fs::remove_all(root_); }

  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next step. It creates no folders: the parent must exist.
  void Write(const fs::path& path, const std::string& text) { std::ofstream(root_ / path) << text; }
  // A missing file reads as an empty string.
  std::string Read(const fs::path& path) {
    std::ifstream in(root_ / path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A listing tool that notes how it was run, says `out` and `err` and ends with `status`.
  void Tool(const std::string& name, const std::string& out, const std::string& err, int status) {
    // The texts go into files that the script prints with cat, so quotes and backticks in them
    // need no shell escaping.
    Write("bin/" + name + ".out", out);
    Write("bin/" + name + ".err", err);
    const std::string bin = (root_ / "bin").string();
    // The .ran file records arguments, LC_ALL and the leak variable, as in "list ruleset|C|". Its
    // existence alone shows that the tool was run.
    Write("bin/" + name, "#!/bin/sh\necho \"$*|$LC_ALL|${PELINOR_TEST_LEAK:-}\" >" + bin + "/" +
                             name + ".ran\ncat " + bin + "/" + name + ".out\ncat " + bin + "/" +
                             name + ".err >&2\nexit " + std::to_string(status) + "\n");
    // A file written through a stream is not executable, and the tool could not be started without
    // this.
    chmod((root_ / "bin" / name).c_str(), 0755);
  }
  void LoadNfTables() {
    Write("proc/modules", "nf_conntrack 172032 1 - Live 0x0\nnf_tables 2 0 - Live 0x0\n");
  }

  fs::path root_;
  PacketFilterSources sources_;
};

constexpr const char* kDropping =
    "table inet filter {\n\tchain input {\n\t\ttype filter hook input priority filter; policy "
    "drop;\n\t\tct state established,related accept\n\t}\n}\n";

TEST_F(PacketFilterTest, ReadsBothListingsAndTakesTheWorst) {
  LoadNfTables();
  // A module can also show up as a folder under sys/module: x_tables is expected below although
  // proc/modules does not list it.
  fs::create_directory(root_ / "sys" / "module" / "x_tables");
  Write("proc/net/ip_tables_names", "filter\nnat\n");
  Tool("nft", kDropping, "", 0);
  Tool("iptables", "-P INPUT ACCEPT\n-P FORWARD ACCEPT\n-P OUTPUT ACCEPT\n", "", 0);
  // Set in the test's own environment to show that the tools do not inherit it: the last field of
  // both .ran files must stay empty.
  setenv("PELINOR_TEST_LEAK", "leaked", 1);
  const LinuxPacketFilter filter = ReadPacketFilter(sources_, kLinuxEphemeralPorts);
  unsetenv("PELINOR_TEST_LEAK");

  EXPECT_EQ(filter.iptablesTables, (std::vector<std::string>{"filter", "nat"}));
  EXPECT_EQ(filter.ip6tablesTables, std::vector<std::string>{});  // none: the file is not there
  // The order is the reader's own, not that of the file, where nf_conntrack comes before
  // nf_tables.
  EXPECT_EQ(filter.modules, (std::vector<std::string>{"nf_tables", "x_tables", "nf_conntrack"}));
  ASSERT_EQ(filter.rulesets.size(), 2u);
  EXPECT_EQ(filter.rulesets[0].command, sources_.nft[0] + " list ruleset");
  EXPECT_EQ(filter.rulesets[0].access, RulesAccess::kRead);
  EXPECT_EQ(filter.rulesets[0].verdict.verdict, ReplyVerdict::kDropped);
  EXPECT_EQ(filter.rulesets[1].access, RulesAccess::kRead);
  EXPECT_EQ(filter.rulesets[1].verdict.verdict, ReplyVerdict::kLetThrough);
  // The drop found by nft outweighs the pass found by iptables.
  EXPECT_EQ(filter.verdict, filter.rulesets[0].verdict);
  // Run as written here, in an environment of their own.
  EXPECT_EQ(Read("bin/nft.ran"), "list ruleset|C|\n");
  EXPECT_EQ(Read("bin/iptables.ran"), "-S|C|\n");
}

TEST_F(PacketFilterTest, SaysWhenTheRulesNeedPrivileges) {
  LoadNfTables();
  // Only the first line of the error is kept as the message; the repeated command after it is cut
  // off.
  Tool("nft", "", "Error: Could not process rule: Operation not permitted\nlist ruleset\n", 1);
  // Ends with status 4 where nft ended with 1, yet both must be read as a lack of privileges.
  Tool("iptables", "",
       "iptables v1.8.9 (nf_tables): Could not fetch rule set generation id: Permission denied "
       "(you must be root)\n",
       4);
  const LinuxPacketFilter filter = ReadPacketFilter(sources_, kLinuxEphemeralPorts);
  ASSERT_EQ(filter.rulesets.size(), 2u);
  EXPECT_EQ(filter.rulesets[0].access, RulesAccess::kNeedsPrivileges);
  EXPECT_EQ(filter.rulesets[0].message, "Error: Could not process rule: Operation not permitted");
  EXPECT_EQ(filter.rulesets[1].access, RulesAccess::kNeedsPrivileges);
  EXPECT_EQ(filter.verdict, (RulesVerdict{ReplyVerdict::kUnknown,
                                          "`nft list ruleset` cannot be read without privileges"}));
}

TEST_F(PacketFilterTest, RunsNothingThatCouldLoadAModule) {
  Write("proc/modules", "ext4 1 0 - Live 0x0\n");  // no filter module, none of its tables
  // Both tools would report a drop if they were run, so the passing verdict below also depends on
  // their being left alone.
  Tool("nft", kDropping, "", 0);
  Tool("iptables", "-P INPUT DROP\n", "", 0);
  const LinuxPacketFilter filter = ReadPacketFilter(sources_, kLinuxEphemeralPorts);
  EXPECT_FALSE(fs::exists(root_ / "bin" / "nft.ran"));
  EXPECT_FALSE(fs::exists(root_ / "bin" / "iptables.ran"));
  // Listings that were not attempted still get an entry, with the reason in their access value.
  ASSERT_EQ(filter.rulesets.size(), 2u);
  EXPECT_EQ(filter.rulesets[0].access, RulesAccess::kNotLoaded);
  EXPECT_EQ(filter.rulesets[1].access, RulesAccess::kNotLoaded);
  EXPECT_EQ(filter.verdict.verdict, ReplyVerdict::kLetThrough);
  EXPECT_EQ(filter.verdict.reason, "no nftables rules: nf_tables is not loaded");
}

TEST_F(PacketFilterTest, SaysWhenNoToolIsThere) {
  const LinuxPacketFilter filter = ReadPacketFilter(sources_, kLinuxEphemeralPorts);
  ASSERT_EQ(filter.rulesets.size(), 2u);
  EXPECT_EQ(filter.rulesets[0].access, RulesAccess::kNotInstalled);
  // With no path found, the command is shown with the bare tool name.
  EXPECT_EQ(filter.rulesets[0].command, "nft list ruleset");
  EXPECT_EQ(filter.rulesets[1].access, RulesAccess::kNotInstalled);
  EXPECT_EQ(filter.verdict, (RulesVerdict{ReplyVerdict::kUnknown,
                                          "neither nft nor iptables is installed to read the "
                                          "rules with"}));
}

TEST_F(PacketFilterTest, ReadsThePortsLinuxPicksFrom) {
  // Has to come before the file is written: it checks the default range used when the system does
  // not give one.
  EXPECT_EQ(LocalPortRange(sources_.proc).low, kLinuxEphemeralPorts.low);  // not there
  fs::create_directories(root_ / "proc" / "sys" / "net" / "ipv4");
  Write("proc/sys/net/ipv4/ip_local_port_range", "40000\t50000\n");
  const PortRange range = LocalPortRange(sources_.proc);
  EXPECT_EQ(range.low, 40000);
  EXPECT_EQ(range.high, 50000);
}

TEST(FixedCommand, EndsARunThatTakesTooLongAndTellsAProgramThatIsNotThere) {
  // The limit of 100 ms ends a sleep of 10 seconds. A timeout is still a result, marked timedOut
  // with exit status -1, whereas a program that cannot be started gives an error naming the failed
  // call.
  const auto slow = RunFixedCommand("/bin/sleep", {"10"}, std::chrono::milliseconds(100));
  ASSERT_TRUE(slow);
  EXPECT_TRUE(slow->timedOut);
  EXPECT_EQ(slow->exitStatus, -1);
  const auto missing = RunFixedCommand("/nonexistent/nft", {}, std::chrono::seconds(1));
  EXPECT_FALSE(missing);
  EXPECT_STREQ(missing.Call(), "posix_spawn");
}

TEST(AccessOf, TellsRefusalsFromFailures) {
  EXPECT_EQ(AccessOf({0, false, "", ""}), RulesAccess::kRead);
  // The error text decides, not the exit status: 1 means missing privileges here but an ordinary
  // failure for the syntax error below.
  EXPECT_EQ(AccessOf({1, false, "",
                      "netlink: Error: cache initialization failed: Operation not permitted\n"}),
            RulesAccess::kNeedsPrivileges);
  EXPECT_EQ(AccessOf({3, false, "",
                      "iptables v1.8.9 (legacy): can't initialize iptables table "
                      "`filter': Permission denied (you must be root)\n"}),
            RulesAccess::kNeedsPrivileges);
  EXPECT_EQ(AccessOf({1, false, "", "Error: syntax error\n"}), RulesAccess::kFailed);
}

}  // namespace
}  // namespace pelinor::posix
