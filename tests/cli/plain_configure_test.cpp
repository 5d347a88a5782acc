// configure and apply send through the exchange's plain call: the CLI's
// exchange has none of the window's hooks (its Configure would throw), and
// the request goes straight to the destinations the command chose.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "tests/cli/cli_fixture.h"
#include "tools/pelinor-cli/run/session.h"

namespace pelinor::testing {
namespace {

class PlainConfigureTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    ThreeBoardsOnAHostNetwork();
    BoardsTakeRequests();
  }
  std::vector<std::uint32_t> ConfigureDestinations() const {
    std::vector<std::uint32_t> to;
    for (const auto& sent : endpoint.sent) {
      if (DecodeRequest(sent.bytes).kind == RequestKind::ConfigureRequest) {
        to.push_back(sent.address);
      }
    }
    return to;
  }
};

TEST_F(PlainConfigureTest, TheSessionsExchangeHasNoHooksAndConfiguresThroughThePlainCall) {
  cli::CliEnvironment env{
      [this](const cli::EndpointSettings&) { return std::make_unique<FakeEndpoint>(endpoint); },
      [this] { return inventory; },
      system,
      clock,
      out,
      err};
  cli::CommonSettings settings;
  settings.targets = {{"lo", 0x7FFFFFFFu}, {"veth0", 0xC612FFFFu}};
  cli::Session session(settings, env);
  cli::LogSink discard = cli::LogSink::Discard();
  session.Driver().RunSearch(discard);
  ASSERT_EQ(session.Exchange().BoardTable().size(), 6u);  // each board heard on both targets

  EXPECT_FALSE(session.Exchange().HasHooks());
  EXPECT_THROW(session.Exchange().Configure(), std::logic_error);

  const auto sent = cli::ConfigureEntry(
      session, 1,
      [](ConfigFormValues& form) {
        form.ipOctet = {198, 18, 0, 77};
      },
      std::nullopt);
  ASSERT_TRUE(sent);
  EXPECT_EQ(DottedText(sent->IpAddress()), "198.18.0.77");
  EXPECT_EQ(ConfigureDestinations(), (std::vector<std::uint32_t>{0x7FFFFFFFu, 0xC612FFFFu}));

  endpoint.sent.clear();
  ASSERT_TRUE(cli::ConfigureEntry(
      session, 2, [](ConfigFormValues&) {}, 0x7F000004u));
  EXPECT_EQ(ConfigureDestinations(), std::vector<std::uint32_t>{0x7F000004u});
  EXPECT_FALSE(cli::ConfigureEntry(
      session, 6, [](ConfigFormValues&) {}, std::nullopt));
}

// The whole commands: either would end in an uncaught std::logic_error if
// it went through the window's Configure.
TEST_F(PlainConfigureTest, ConfigureAndApplyRunWithoutAHook) {
  EXPECT_EQ(Run({"configure", "--mac", "02:00:00:00:00:02", "--ip", "198.18.0.42", "--sender",
                 "127.0.0.3"}),
            cli::kExitSuccess)
      << err.str();
  EXPECT_EQ(ConfigureDestinations(), std::vector<std::uint32_t>{0x7F000003u});

  const std::string path = ::testing::TempDir() + "pelinor-plain-configure-plan.csv";
  {
    std::ofstream plan(path);
    plan << "mac,ip\n02:00:00:00:00:01,198.18.0.51\n02:00:00:00:00:03,198.18.0.53\n";
  }
  endpoint.sent.clear();
  EXPECT_EQ(Run({"apply", path}), cli::kExitSuccess) << err.str();
  EXPECT_EQ(ConfigureDestinations().size(), 2u);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace pelinor::testing
