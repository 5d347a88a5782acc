#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/cli/cli_fixture.h"

namespace pelinor::testing {
namespace {

const char* kHeader = "mac,sender,description,ip,mask,gateway,dhcp,octet6\n";

// Three boards on 198.18.0.0/16, which the host has; they take requests.
class ApplyCommandTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ThreeBoardsOnAHostNetwork();
    BoardsTakeRequests();
  }

  // Each plan has a file of its own: ctest runs the tests side by side.
  std::string WritePlan(const std::string& text) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "pelinor-plan-" + test->name() + "-" +
                             std::to_string(++plans) + ".csv";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  int plans = 0;
  std::string plan = std::string(kHeader) +
                     "02:00:00:00:00:01,127.0.0.2,a,198.18.0.51,255.255.0.0,198.18.0.1,false,1\n"
                     "02:00:00:00:00:02,127.0.0.3,b,198.18.0.2,255.255.255.0,198.18.0.1,false,2\n"
                     "02:00:00:00:00:03,127.0.0.4,c,198.18.0.53,255.255.255.0,198.18.0.1,false,3\n";
};

TEST_F(ApplyCommandTest, ABadRowRefusesThePlanBeforeAnythingIsSent) {
  const std::string path = WritePlan(
      std::string(kHeader) +
      "02:00:00:00:00:01,,,198.18.0.51,,,,\n02:00:00:00:00:02,,,198.18.0.2,255.255.255.O,,,\n");
  EXPECT_EQ(Run({"apply", path}), cli::kExitUsage);
  EXPECT_TRUE(endpoint.sent.empty());
  EXPECT_NE(err.str().find(path + ": line 3: column mask \"255.255.255.O\": octet 4 \"O\": "),
            std::string::npos)
      << err.str();
}

// One search, a request per board that needs one, in plan order, each
// awaited; the board that already has its settings is left alone.
TEST_F(ApplyCommandTest, ConfiguresThePlanInOrderAndSkipsWhatIsAlreadySo) {
  EXPECT_EQ(Run({"apply", WritePlan(plan), "--verify"}), cli::kExitSuccess) << err.str();
  EXPECT_EQ(SentOfType(type_byte::kIdentify), 2);
  const auto requests = SentOfTypeBytes(type_byte::kConfigure);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0][6], 1);
  EXPECT_EQ(requests[1][6], 3);
  EXPECT_EQ(DottedText(boards[0].Record().IpAddress()), "198.18.0.51");
  EXPECT_EQ(DottedText(boards[0].Record().NetMask()), "255.255.0.0");
  EXPECT_EQ(out.str(),
            "MAC                asked                                                 result\n"
            "02:00:00:00:00:01  ip 198.18.0.51 mask 255.255.0.0 gateway 198.18.0.1    configured: "
            "verified\n"
            "02:00:00:00:00:02  ip 198.18.0.2 mask 255.255.255.0 gateway 198.18.0.1   unchanged: "
            "the board already has these settings; nothing was sent\n"
            "02:00:00:00:00:03  ip 198.18.0.53 mask 255.255.255.0 gateway 198.18.0.1  configured: "
            "verified\n");
}

TEST_F(ApplyCommandTest, DryRunShowsTheBytesThatWouldGoAndSendsNone) {
  const std::string path = WritePlan(plan);
  EXPECT_EQ(Run({"apply", path, "--dry-run", "--json"}), cli::kExitSuccess) << err.str();
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
  const auto summary = nlohmann::json::parse(out.str());
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[0]["result"], "would send");
  EXPECT_EQ(summary[1]["result"], "unchanged");

  // The real run sends exactly the bytes shown.
  out.str("");
  EXPECT_EQ(Run({"apply", path}), cli::kExitSuccess);
  const auto requests = SentOfTypeBytes(type_byte::kConfigure);
  ASSERT_EQ(requests.size(), 2u);
  std::string hex;
  for (const std::uint8_t byte : requests[0]) {
    char two[4];
    std::snprintf(two, sizeof two, "%s%02x", hex.empty() ? "" : " ", byte);
    hex += two;
  }
  EXPECT_EQ(summary[0]["request"], hex);
}

// With --fast every request goes out before any answer is awaited, so the
// whole plan costs about one tick after the search.
TEST_F(ApplyCommandTest, FastSendsAllThenTakesTheAnswersAsTheyCome) {
  EXPECT_EQ(Run({"apply", WritePlan(plan), "--fast"}), cli::kExitSuccess) << err.str();
  const auto& sent = endpoint.sent;
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].bytes[0], type_byte::kConfigure);
  EXPECT_EQ(sent[2].bytes[0], type_byte::kConfigure);
  EXPECT_LE(clock.SinceStart(), std::chrono::milliseconds(5200));
}

TEST_F(ApplyCommandTest, EachFailureHasItsRowAndTheExitIsOne) {
  boards.erase(boards.begin() + 2);                // the third board is not there
  boards[1].ip = {198, 18, 0, 9};                  // the second needs a request...
  answer = [](const std::vector<std::uint8_t>&) {  // ...that nobody acknowledges
    return std::vector<std::vector<std::uint8_t>>{};
  };
  EXPECT_EQ(Run({"apply", WritePlan(plan), "--json", "--wait", "0.5"}), cli::kExitFailure);
  const auto summary = nlohmann::json::parse(out.str());
  EXPECT_EQ(summary[0]["result"], "no answer");
  EXPECT_EQ(summary[1]["result"], "no answer");
  EXPECT_EQ(summary[2]["result"], "not found");
  EXPECT_EQ(summary[2]["where"], "line 4");
}

TEST_F(ApplyCommandTest, VerifyFailsForABoardThatKeptItsValues) {
  answer = [](const std::vector<std::uint8_t>& request) {
    return std::vector<std::vector<std::uint8_t>>{
        MacReply(0x01, {request[1], request[2], request[3], request[4], request[5], request[6]})};
  };
  EXPECT_EQ(Run({"apply", WritePlan(plan), "--verify", "--json"}), cli::kExitFailure);
  const auto summary = nlohmann::json::parse(out.str());
  EXPECT_EQ(summary[0]["result"], "verify failed");
  EXPECT_EQ(summary[0]["detail"],
            "IP address is 198.18.0.1, expected 198.18.0.51; net mask is 255.255.255.0, expected "
            "255.255.0.0");
}

// Two boards share MAC ...:01 with different settings: refused unless the
// plan's sender names one; the request then goes to that sender alone.
TEST_F(ApplyCommandTest, AnAmbiguousMacNeedsItsSender) {
  Board twin = boards[0];
  twin.ip = {198, 18, 0, 77};
  twin.sender = "127.0.0.9";
  boards.push_back(twin);
  const std::string noSender = WritePlan("mac,ip\n02:00:00:00:00:01,198.18.0.51\n");
  EXPECT_EQ(Run({"apply", noSender, "--json"}), cli::kExitFailure);
  EXPECT_EQ(nlohmann::json::parse(out.str())[0]["result"], "refused");
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
  EXPECT_NE(err.str().find("MAC 02:00:00:00:00:01 answered from 127.0.0.2, 127.0.0.9 with "
                           "different settings"),
            std::string::npos)
      << err.str();

  out.str("");
  const std::string withSender =
      WritePlan("mac,sender,ip\n02:00:00:00:00:01,127.0.0.9,198.18.0.51\n");
  EXPECT_EQ(Run({"apply", withSender, "--verify"}), cli::kExitSuccess) << err.str() << out.str();
  ASSERT_EQ(SentOfType(type_byte::kConfigure), 1);
  for (const auto& sent : endpoint.sent) {
    if (sent.bytes[0] == type_byte::kConfigure) {
      EXPECT_EQ(sent.address, 0x7F000009u);
    }
  }
  EXPECT_EQ(DottedText(boards[0].Record().IpAddress()), "198.18.0.1");  // the other one untouched
  EXPECT_EQ(DottedText(boards[3].Record().IpAddress()), "198.18.0.51");
}

// Board :02 acknowledges under the MAC its request named and :01 stays
// silent. :01's new MAC is :02's old one, so an answer naming :02 fits both
// requests: they go one after the other, and the answer is :02's alone.
TEST_F(ApplyCommandTest, AnAnswerGoesToTheRowWhoseRequestItAnswers) {
  answer = [this](const std::vector<std::uint8_t>& request) {
    BoardRecord asked;
    std::copy(request.begin() + 1, request.end(), asked.bytes.begin());
    std::vector<std::vector<std::uint8_t>> replies;
    if (asked.Mac() == boards[1].mac) {
      boards[1].mac = asked.NewMac();
      replies.push_back(MacReply(0x81, asked.Mac()));
    }
    return replies;
  };
  const std::string path = WritePlan(
      "mac,new_mac\n02:00:00:00:00:01,02:00:00:00:00:02\n02:00:00:00:00:02,02:00:00:00:00:0b\n");
  EXPECT_EQ(Run({"apply", path, "--fast", "--json", "--wait", "1"}), cli::kExitFailure);
  const auto summary = nlohmann::json::parse(out.str());
  EXPECT_EQ(summary[0]["result"], "no answer");
  EXPECT_EQ(summary[1]["result"], "configured");
  const auto requests = SentOfTypeBytes(type_byte::kConfigure);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0][6], 0x02);  // :02 moves away first
}

// A plan's bytes quoted in a message reach a terminal only as visible text.
TEST_F(ApplyCommandTest, APlansBytesInAMessageAreEscapedOnATerminal) {
  errTerminal = cli::TerminalEncoding::Utf8;
  const std::string path = WritePlan("mac,\x1b[2J\x9d\n02:00:00:00:00:01,x\n");
  EXPECT_EQ(Run({"apply", path}), cli::kExitUsage);
  EXPECT_NE(err.str().find("line 1: unknown column \"\\x1b[2J\\xc2\\x9d\"; "), std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find('\x1b'), std::string::npos);
}

TEST_F(ApplyCommandTest, AnInterruptedSearchSendsNoneOfTheRows) {
  interrupted = [] { return true; };
  EXPECT_EQ(Run({"apply", WritePlan(plan)}), 130);
  EXPECT_EQ(SentOfType(type_byte::kConfigure), 0);
  EXPECT_NE(err.str().find("pelinor-cli: interrupted during the search; none of the 3 rows was "
                           "sent\n"),
            std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace pelinor::testing
