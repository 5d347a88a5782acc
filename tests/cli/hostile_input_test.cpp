// What a hostile or careless peer, or an unwritable output, does to a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/output/fd_output.h"
#include "tools/pelinor-cli/output/table_output.h"

namespace pelinor::testing {
namespace {

using cli::TerminalEncoding;

// The acknowledgement of a board that took the request.
std::vector<std::uint8_t> AckFor(const std::vector<std::uint8_t>& request) {
  // The MAC is copied from bytes 1 to 6, after the type byte, so request must hold at least seven
  // bytes. Echoing it ties the reply to the board that was asked for.
  MacAddress mac{};
  std::copy(request.begin() + 1, request.begin() + 7, mac.begin());
  return MacReply(type_byte::kConfigure, mac);
}

struct TerminalCase {
  const char* name;
  std::string description;  // as the board sends it
  TerminalEncoding encoding;
  std::string shown;  // what the terminal gets in its place
};

// Puts one board with the case's description on the fake network. The tests then look at that text
// through stdout as a terminal, stdout without one, and stderr.
class TerminalTextTest : public CliTest, public ::testing::WithParamInterface<TerminalCase> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    Board board;
    board.description = GetParam().description;
    boards.push_back(board);
  }
  // The complete output of a search that finds this one board, so a comparison also catches an
  // extra line or a stray byte outside the description.
  std::string Expected(const std::string& text) const {
    return "Using address 0.0.0.0, port 49152 to find remote boards.\n"
           "Response from 127.0.0.2: " +
           text +
           "\n"
           "    Mac addr: 00:90:e2:1a:2b:3d\n"
           "    Mask = 255:255:255: 0\n"
           "Search Complete\n";
  }
};

TEST_P(TerminalTextTest, TheBoardsBytesReachATerminalOnlyAsVisibleText) {
  // Once set, outTerminal makes Run treat stdout as a terminal of that encoding; unset, stdout
  // counts as a pipe or file.
  outTerminal = GetParam().encoding;
  EXPECT_EQ(Run({"search"}), cli::kExitSuccess);
  EXPECT_EQ(out.str(), Expected(GetParam().shown));
}

// Off a terminal, and with --raw anywhere, the bytes stay as they came.
TEST_P(TerminalTextTest, PipesAndRawGetTheBytesAsHeld) {
  EXPECT_EQ(Run({"search"}), cli::kExitSuccess);
  std::string asToday = GetParam().description;  // every "\r\n" written as "\n"
  // Among the cases only forged_line holds such a pair: ok\r\nResponse becomes ok\nResponse.
  for (auto at = asToday.find("\r\n"); at != std::string::npos; at = asToday.find("\r\n")) {
    asToday.erase(at, 1);
  }
  EXPECT_EQ(out.str(), Expected(asToday));
  out.str("");
  outTerminal = GetParam().encoding;
  EXPECT_EQ(Run({"search", "--raw"}), cli::kExitSuccess);
  // --raw wins over the terminal setting and ends the line in \r\n, not \n.
  EXPECT_NE(out.str().find(": " + GetParam().description + "\r\n"), std::string::npos);
}

// Configure's search log on stderr is a terminal's too.
TEST_P(TerminalTextTest, ConfigureLogOnStderrIsMadeSafeToo) {
  errTerminal = GetParam().encoding;
  Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--wait", "0.1"});
  EXPECT_NE(err.str().find(Expected(GetParam().shown)), std::string::npos) << err.str();
}

// Control bytes become a visible \x and two hex digits, in every encoding tried. Above them the
// encoding decides: 0xe9 is sent as c3 a9 to a UTF-8 terminal, unchanged to a Latin-1 one and as
// \xe9 to others. 0x9b is escaped even for UTF-8, as it is a C1 control that can start a sequence
// like ESC [. A backslash of the board's own stays single, as plain shows. The split literals keep
// 31 from being read as more digits of \x9b.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalTextTest,
    ::testing::Values(
        TerminalCase{"retitle", "\x1b]0;owned\x07", TerminalEncoding::Utf8, "\\x1b]0;owned\\x07"},
        TerminalCase{"clear_and_ask", "\x1b[2J\x1b[6n", TerminalEncoding::Utf8, "\\x1b[2J\\x1b[6n"},
        TerminalCase{"forged_line", "ok\r\nResponse from 198.18.0.1: fake", TerminalEncoding::Utf8,
                     "ok\\x0d\\x0aResponse from 198.18.0.1: fake"},
        TerminalCase{"delete_and_c1",
                     "a\x7f\x9b"
                     "31m",
                     TerminalEncoding::Utf8,
                     "a\\x7f\\x9b"
                     "31m"},
        TerminalCase{"latin1_in_utf8", "Caf\xe9 \xff", TerminalEncoding::Utf8,
                     "Caf\xc3\xa9 \xc3\xbf"},
        TerminalCase{"latin1_in_latin1", "Caf\xe9", TerminalEncoding::Latin1, "Caf\xe9"},
        TerminalCase{"latin1_in_ascii", "Caf\xe9\x1b", TerminalEncoding::Other, "Caf\\xe9\\x1b"},
        TerminalCase{"plain", "Lab bench \\x41", TerminalEncoding::Utf8, "Lab bench \\x41"}),
    [](const ::testing::TestParamInfo<TerminalCase>& row) { return std::string(row.param.name); });

// On a terminal the field's own \r\n and ESC are spelled out, so the only real line breaks are
// those ending the header and the record. Without a terminal they stay as they are inside the
// quotes, which CSV allows. In both runs quotes are doubled and 0xe9 comes out as UTF-8.
TEST_F(CliTest, CsvOnATerminalHasNoLineBreakButTheRecordEnds) {
  Board board;
  board.description = "a,\"b\"\r\n\x1b[2J\xe9";
  boards.push_back(board);
  outTerminal = TerminalEncoding::Utf8;
  EXPECT_EQ(Run({"search", "--csv"}), cli::kExitSuccess);
  EXPECT_EQ(out.str(),
            "mac,sender,description,ip,mask,gateway,dhcp,octet6,conflicts\r\n"
            "00:90:e2:1a:2b:3d,127.0.0.2,\"a,\"\"b\"\"\\x0d\\x0a\\x1b[2J\xc3\xa9\","
            "198.18.0.20,255.255.255.0,198.18.0.1,false,66,outside-host-networks\r\n");
  outTerminal.reset();
  out.str("");
  EXPECT_EQ(Run({"search", "--csv"}), cli::kExitSuccess);
  EXPECT_NE(out.str().find("\"a,\"\"b\"\"\r\n\x1b[2J\xc3\xa9\""), std::string::npos);
}

// A board's quote or backslash cannot close or forge the quoted text of a
// watch line, on a terminal or not.
TEST_F(CliTest, WatchLinesEscapeQuotesAndBackslashesOnATerminalToo) {
  Board board;
  // The quote followed by [x] imitates the end of the quoted text and a tag such as
  // [outside-host-networks], which follows it on a real line.
  board.description = "a\" [x] \\\x1b\xe9";
  boards.push_back(board);
  // Ends the watch once the fake clock has reached two seconds, enough for rounds at an interval
  // of one.
  interrupted = [this] { return clock.SecondsSinceStart() >= 2; };
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal);
    if (terminal)
      outTerminal = TerminalEncoding::Utf8;
    else
      outTerminal.reset();
    out.str("");
    // Without this the second pass would start with the two seconds already over and be
    // interrupted at once.
    clock.now = {};
    EXPECT_EQ(Run({"watch", "--interval", "1"}), cli::kExitSuccess) << err.str();
    EXPECT_NE(out.str().find(", \"a\\x22 [x] \\x5c\\x1b\xc3\xa9\" [outside-host-networks]\n"),
              std::string::npos)
        << out.str();
  }
}

// A stream of junk that never lets up: the run still ends on time.
class FloodTest : public CliTest {
 protected:
  long junkTaken = 0;
  void Flood() {
    // Whenever the queue is empty, one more junk datagram is put in, so a reader never finds it
    // dry. Real replies already queued are left to be read first.
    endpoint.onReceive = [this] {
      if (!endpoint.incoming.empty()) return;
      endpoint.incoming.push_back(Incoming({0x02, 0x6a, 0x75, 0x6e, 0x6b}, "198.18.9.9"));
      ++junkTaken;
      // The fake clock has to move here: a loop that reads until nothing is left or time is up
      // would otherwise never end. At 50 microseconds each, a second holds 20000 datagrams.
      clock.now += std::chrono::microseconds(50);  // what taking one costs
    };
  }
};

TEST_F(FloodTest, SearchEndsAfterSearchCompleteHoweverMuchKeepsComing) {
  boards.push_back(Board{});
  Flood();
  for (const bool fast : {false, true}) {
    clock.now = {};
    err.str("");
    out.str("");
    std::vector<std::string> args{"search"};
    if (fast) args.push_back("--fast");
    EXPECT_EQ(Run(args), cli::kExitSuccess);
    // Fifty ticks of 100 ms, then at most the final second.
    EXPECT_LE(clock.SecondsSinceStart(), 5.0 + 1.0 + 1e-3) << "fast=" << fast;
    EXPECT_NE(out.str().find("Search Complete"), std::string::npos);
    EXPECT_NE(err.str().find("datagrams were still arriving when the search ended"),
              std::string::npos)
        << err.str();
  }
}

TEST_F(FloodTest, ConfigureFindsTheAnswerBehindABacklogAndEndsOnTime) {
  boards.push_back(Board{});
  answer = [](const std::vector<std::uint8_t>& request) {
    // The acknowledgement is the 3001st reply, behind 3000 datagrams of two bytes, so giving up on
    // the backlog early would miss it.
    std::vector<std::vector<std::uint8_t>> replies(3000, std::vector<std::uint8_t>{0x02, 0});
    replies.push_back(AckFor(request));
    return replies;
  };
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--wait", "0.5"}), cli::kExitSuccess)
      << err.str();
  EXPECT_EQ(out.str(),
            "Board at MAC addr: 00:90:e2:1a:2b:3d reconfigured\n"
            "MAC is unchanged addr: 00:90:e2:1a:2b:3d\n");

  // With no answer at all, a flood cannot stretch the wait past its last tick.
  answer = nullptr;
  // Started only now, so the first run above had a long but finite backlog, while this one has no
  // end of junk and no acknowledgement.
  Flood();
  clock.now = {};
  EXPECT_EQ(Run({"configure", "--mac", "00:90:e2:1a:2b:3d", "--wait", "0.5"}), cli::kExitFailure);
  // The bound comes to 6.501 s; 0.5 of it is the --wait given, and the last millisecond leaves
  // room for the cost of the datagrams read at the end.
  EXPECT_LE(clock.SecondsSinceStart(), 4.9 + 1.0 + 0.5 + 0.1 + 1e-3);
}

// Output that cannot be written: exit 1 with one message, or quietly 141
// for a pipe whose reader went away.
class WriteFailureTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // With SIGPIPE ignored, a write to a pipe without a reader returns EPIPE; by default the
    // signal would kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    boards.push_back(Board{});
    answer = [](const std::vector<std::uint8_t>& request) {
      return std::vector<std::vector<std::uint8_t>>{AckFor(request)};
    };
  }
};

TEST_F(WriteFailureTest, FullDeviceIsAFailureWithOneMessage) {
  const std::vector<std::vector<std::string>> commands{{"search"},
                                                       {"search", "--json"},
                                                       {"search", "--csv"},
                                                       {"search", "--raw"},
                                                       {"configure", "--mac", "00:90:e2:1a:2b:3d"},
                                                       {"--help"}};
  for (const auto& args : commands) {
    // Every write to /dev/full fails with ENOSPC, which gives the message expected below.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::ostringstream messages;
    {
      // The inner block destroys the stream before its descriptor is closed.
      cli::FdOutputStream full(fd);
      EXPECT_EQ(RunWith(args, full, messages), cli::kExitFailure) << args[0];
    }
    ::close(fd);
    const std::string text = messages.str();
    const std::string expected =
        "pelinor-cli: could not write to stdout: No space left on device\n";
    ASSERT_GE(text.size(), expected.size()) << text;
    // Only the end is compared, because configure writes its search log to the same stream first.
    // That find and rfind agree shows the message came once.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << args[0];
    EXPECT_EQ(text.find("could not write"), text.rfind("could not write")) << text;
  }
}

TEST_F(WriteFailureTest, ClosedPipeEndsQuietlyAndEarly) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  std::ostringstream messages;
  {
    cli::FdOutputStream pipe(ends[1]);
    // The reading end is already closed, so the first write fails. 141 is 128 + 13, what a shell
    // reports for a process ended by SIGPIPE.
    EXPECT_EQ(RunWith({"search"}, pipe, messages), cli::kExitBrokenPipe);
  }
  ::close(ends[1]);
  EXPECT_EQ(messages.str(), "");
  EXPECT_EQ(clock.sleeps, 0);  // the first line failed: no five seconds spent
}

// When configure's search log cannot be written, nothing is sent.
TEST_F(WriteFailureTest, UnwritableStderrStopsConfigureBeforeItSends) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    cli::FdOutputStream full(fd);
    // Here stderr is the full device and stdout works, so the failure comes from the search log
    // alone.
    EXPECT_EQ(RunWith({"configure", "--mac", "00:90:e2:1a:2b:3d"}, out, full), cli::kExitFailure);
  }
  ::close(fd);
  // Only configure requests are counted: what must not happen is that a board is changed when the
  // log of the search before it was lost.
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
}

}  // namespace
}  // namespace pelinor::testing
