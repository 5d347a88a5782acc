#include <gtest/gtest.h>

#include "exchange/form_mapping.h"
#include "tests/exchange/exchange_fixture.h"

namespace pelinor::testing {
namespace {

using ConfigureTest = ExchangeTest;

std::vector<std::uint8_t> RequestFor(const BoardRecord& record) {
  const auto request = EncodeConfigureRequest(record);
  return {request.begin(), request.end()};
}

TEST_F(ConfigureTest, EmptyTableShowsOneMessageAndSendsNothing) {
  Ticks(1);
  endpoint.sent.clear();
  const std::string logBefore = exchange.LogText();
  exchange.Configure();
  EXPECT_EQ(hooks.messages,
            std::vector<std::string>{"No boards found.\r\nUse search to find boards first"});
  EXPECT_TRUE(hooks.choices.empty());
  EXPECT_TRUE(hooks.editedForms.empty());
  EXPECT_TRUE(endpoint.sent.empty());
  EXPECT_EQ(exchange.LogText(), logBefore);
}

TEST_F(ConfigureTest, OneRecordOpensTheSettingsAtOnce) {
  FindBoards(1);
  const std::string logBefore = exchange.LogText();
  const int refreshesBefore = hooks.refreshes;
  exchange.Configure();
  EXPECT_TRUE(hooks.choices.empty());
  ASSERT_EQ(hooks.editedForms.size(), 1u);
  ASSERT_EQ(endpoint.sent.size(), 1u);
  const BoardRecord& record = exchange.BoardTable()[0];
  EXPECT_EQ(endpoint.sent[0].bytes, RequestFor(record));
  EXPECT_EQ(endpoint.sent[0].port, 9999);
  EXPECT_EQ(endpoint.sent[0].address, kLimitedBroadcast);
  EXPECT_TRUE(endpoint.sent[0].broadcastAllowed);
  EXPECT_EQ(record.NewMac(), record.Mac()) << "MAC texts left as filled";
  EXPECT_EQ(exchange.LogText(), logBefore);
  EXPECT_EQ(hooks.refreshes, refreshesBefore);
}

TEST_F(ConfigureTest, TwelveRecordsAreOfferedInTableOrder) {
  FindBoards(12);
  hooks.choose = [](const auto&) { return 9; };  // the entry numbered #10
  exchange.Configure();
  ASSERT_EQ(hooks.choices.size(), 1u);
  const auto& entries = hooks.choices[0];
  ASSERT_EQ(entries.size(), 12u);
  EXPECT_EQ(entries[0], "#1 - 00:90:e2:1a:2b:01 - Board 1");
  EXPECT_EQ(entries[11], "#12 - 00:90:e2:1a:2b:0c - Board 12");
  ASSERT_EQ(endpoint.sent.size(), 1u);
  EXPECT_EQ(endpoint.sent[0].bytes, RequestFor(exchange.BoardTable()[9]));
  EXPECT_EQ(endpoint.sent[0].bytes[6], 0x0a);
}

TEST_F(ConfigureTest, NoChoiceOrCancelChangesNothing) {
  FindBoards(2);
  const auto tableBefore = exchange.BoardTable();
  for (int choice : {-1, 2, 1000}) {
    hooks.choose = [choice](const auto&) { return choice; };
    exchange.Configure();
  }
  EXPECT_TRUE(hooks.editedForms.empty());

  hooks.choose = [](const auto&) { return 1; };
  hooks.edit = [](ConfigFormValues& form) {
    form.ipOctet = {1, 2, 3, 4};
    return false;
  };
  exchange.Configure();
  EXPECT_EQ(hooks.editedForms.size(), 1u);
  EXPECT_TRUE(endpoint.sent.empty());
  EXPECT_EQ(exchange.BoardTable(), tableBefore);
}

// Record to form, and back after the user's edits.
struct MappingCase {
  const char* name;
  BoardReply board;
  std::function<void(ConfigFormValues&)> edit;
  ConfigFormValues expectedForm;
  std::array<std::uint8_t, 4> writtenIp, writtenMask, writtenGateway;
  std::uint8_t writtenReset;
};

ConfigFormValues Form(std::array<std::int32_t, 4> ip, std::array<std::int32_t, 4> mask,
                      std::array<std::int32_t, 4> gateway, std::int32_t useManual) {
  ConfigFormValues form;
  form.ipOctet = ip;
  form.maskOctet = mask;
  form.gatewayOctet = gateway;
  form.useManual = useManual;
  form.macText = {"00", "90", "e2", "1a", "2b", "3d"};
  form.resetCheck = 0;
  form.defaultsCheck = 1;
  form.allowMacChange = 0;
  return form;
}

BoardReply Board(std::array<std::uint8_t, 4> ip) {
  BoardReply board;
  board.ip = ip;
  return board;
}

std::string NameOfCase(const ::testing::TestParamInfo<MappingCase>& testInfo) {
  return testInfo.param.name;
}

class MappingTest : public ExchangeTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(MappingTest, FillsTheFormAndWritesItBack) {
  const MappingCase& c = GetParam();
  Ticks(1);
  Arrive(c.board.Bytes());
  Ticks(1);
  const BoardRecord before = exchange.BoardTable()[0];
  hooks.edit = [&c](ConfigFormValues& form) {
    c.edit(form);
    return true;
  };
  exchange.Configure();

  ASSERT_EQ(hooks.editedForms.size(), 1u);
  EXPECT_EQ(hooks.editedForms[0], c.expectedForm);
  const BoardRecord& after = exchange.BoardTable()[0];
  EXPECT_EQ(DottedOctets(after.IpAddress()), c.writtenIp);
  EXPECT_EQ(DottedOctets(after.NetMask()), c.writtenMask);
  EXPECT_EQ(DottedOctets(after.Gateway()), c.writtenGateway);
  EXPECT_EQ(after.ResetFlag(), c.writtenReset);
  // Never written: the MAC, octet6 and everything from the description on.
  EXPECT_EQ(after.Mac(), before.Mac());
  EXPECT_EQ(after.Octet6(), 0x42);
  EXPECT_TRUE(std::equal(after.bytes.begin() + record_offset::kDescription, after.bytes.end(),
                         before.bytes.begin() + record_offset::kDescription));
  EXPECT_EQ(after.Description(), "Lab bench");
  ASSERT_EQ(endpoint.sent.size(), 2u);
  EXPECT_EQ(endpoint.sent[1].bytes, RequestFor(after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MappingTest,
    ::testing::Values(MappingCase{"UnchangedManual",
                                  Board({192, 168, 1, 20}),
                                  [](ConfigFormValues&) {},
                                  Form({192, 168, 1, 20}, {255, 255, 255, 0}, {192, 168, 1, 1}, 1),
                                  {192, 168, 1, 20},
                                  {255, 255, 255, 0},
                                  {192, 168, 1, 1},
                                  0},
                      MappingCase{"EditedManual",
                                  Board({192, 168, 1, 20}),
                                  [](ConfigFormValues& f) {
                                    f.ipOctet = {198, 18, 0, 77};
                                    f.maskOctet = {255, 255, 0, 0};
                                    f.gatewayOctet = {198, 18, 0, 1};
                                    f.resetCheck = 1;
                                  },
                                  Form({192, 168, 1, 20}, {255, 255, 255, 0}, {192, 168, 1, 1}, 1),
                                  {198, 18, 0, 77},
                                  {255, 255, 0, 0},
                                  {198, 18, 0, 1},
                                  1},
                      MappingCase{"DhcpBoardWritesZeroAddress",
                                  Board({0, 0, 0, 0}),
                                  [](ConfigFormValues& f) {
                                    f.ipOctet = {10, 9, 8, 7};
                                    f.maskOctet = {255, 0, 0, 0};
                                  },
                                  Form({0, 0, 0, 0}, {255, 255, 255, 0}, {192, 168, 1, 1}, 0),
                                  {0, 0, 0, 0},
                                  {255, 0, 0, 0},
                                  {192, 168, 1, 1},
                                  0},
                      MappingCase{"SwitchToDhcp",
                                  Board({192, 168, 1, 20}),
                                  [](ConfigFormValues& f) { f.useManual = 0; },
                                  Form({192, 168, 1, 20}, {255, 255, 255, 0}, {192, 168, 1, 1}, 1),
                                  {0, 0, 0, 0},
                                  {255, 255, 255, 0},
                                  {192, 168, 1, 1},
                                  0},
                      MappingCase{"NeitherRadioCountsAsManual",
                                  Board({0, 0, 0, 0}),
                                  [](ConfigFormValues& f) {
                                    f.useManual = -1;
                                    f.ipOctet = {198, 18, 1, 2};
                                  },
                                  Form({0, 0, 0, 0}, {255, 255, 255, 0}, {192, 168, 1, 1}, 0),
                                  {198, 18, 1, 2},
                                  {255, 255, 255, 0},
                                  {192, 168, 1, 1},
                                  0},
                      MappingCase{"OnlyLastOctetSet",
                                  Board({0, 0, 0, 20}),
                                  [](ConfigFormValues&) {},
                                  Form({0, 0, 0, 20}, {255, 255, 255, 0}, {192, 168, 1, 1}, 1),
                                  {0, 0, 0, 20},
                                  {255, 255, 255, 0},
                                  {192, 168, 1, 1},
                                  0}),
    NameOfCase);

struct MacTextCase {
  const char* text;
  std::uint8_t byte;  // what newMac[0] becomes; 0x77 means "kept from before"
};

class MacTextTest : public ExchangeTest, public ::testing::WithParamInterface<MacTextCase> {};

TEST_P(MacTextTest, ReadsAsHexScan) {
  BoardReply board;
  Ticks(1);
  auto bytes = board.Bytes();
  bytes[1 + record_offset::kNewMac] = 0x77;  // what the board reported as newMac[0]
  Arrive(bytes);
  Ticks(1);
  hooks.edit = [](ConfigFormValues& form) {
    form.macText[0] = GetParam().text;
    return true;
  };
  exchange.Configure();
  const MacAddress newMac = exchange.BoardTable()[0].NewMac();
  EXPECT_EQ(newMac[0], GetParam().byte);
  EXPECT_EQ(newMac[1], 0x90) << "each text writes its own byte only";
}

INSTANTIATE_TEST_SUITE_P(Texts, MacTextTest,
                         ::testing::Values(MacTextCase{"a", 0x0a}, MacTextCase{"0x1f", 0x1f},
                                           MacTextCase{"1FF", 0xff}, MacTextCase{"-1", 0xff},
                                           MacTextCase{" 0X0a", 0x0a}, MacTextCase{"+2b", 0x2b},
                                           MacTextCase{"3dzz", 0x3d}, MacTextCase{"", 0x77},
                                           MacTextCase{"   ", 0x77}, MacTextCase{"zz", 0x77},
                                           MacTextCase{"0x", 0x77}, MacTextCase{"-", 0x77}));

TEST_F(ConfigureTest, WouldBlockTwiceThenSuccess) {
  FindBoards(1);
  endpoint.sendFailures = {SocketError::WouldBlock, SocketError::WouldBlock};
  std::vector<long long> sendTimes;
  endpoint.onSend = [&] { sendTimes.push_back(system.elapsedMilliseconds); };
  exchange.Configure();
  EXPECT_EQ(sendTimes, (std::vector<long long>{0, 100, 200}));
  ASSERT_EQ(endpoint.sent.size(), 3u);
  EXPECT_EQ(endpoint.sent[0].bytes, endpoint.sent[2].bytes);
}

TEST_F(ConfigureTest, OtherSendErrorIsSilentAndTheRecordKeepsItsValues) {
  FindBoards(1);
  const std::string logBefore = exchange.LogText();
  endpoint.sendFailures = {SocketError::Other};
  hooks.edit = [](ConfigFormValues& form) {
    form.ipOctet = {198, 18, 0, 9};
    return true;
  };
  exchange.Configure();
  EXPECT_EQ(endpoint.sent.size(), 1u);
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_EQ(exchange.LogText(), logBefore);
  EXPECT_EQ(DottedText(exchange.BoardTable()[0].IpAddress()), "198.18.0.9");

  // A later Configure of the same record opens with the new values.
  exchange.Configure();
  EXPECT_EQ(hooks.editedForms.back().ipOctet, (std::array<std::int32_t, 4>{198, 18, 0, 9}));
}

TEST_F(ConfigureTest, RecordsArrivingWhileDialogsAreOpenDoNotMisdirectTheWrite) {
  FindBoards(2);
  const MacAddress chosenMac = exchange.BoardTable()[1].Mac();
  // Ticks run inside both hooks, as the window's timer does during a dialog,
  // and grow the table well past its capacity so that its storage moves.
  auto tickIn = [this](int boards) {
    for (int i = 0; i < boards; ++i) {
      BoardReply reply;
      reply.mac = {0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(i)};
      Arrive(reply.Bytes());
      exchange.Tick();
    }
  };
  hooks.choose = [&](const auto&) {
    tickIn(40);
    return 1;
  };
  hooks.edit = [&](ConfigFormValues& form) {
    tickIn(40);
    form.ipOctet = {198, 18, 5, 5};
    return true;
  };
  exchange.Configure();

  ASSERT_EQ(exchange.BoardTable().size(), 82u);
  EXPECT_EQ(hooks.choices[0].size(), 2u) << "records found meanwhile are not offered";
  const BoardRecord& written = exchange.BoardTable()[1];
  EXPECT_EQ(written.Mac(), chosenMac);
  EXPECT_EQ(DottedText(written.IpAddress()), "198.18.5.5");
  for (std::size_t i = 0; i < exchange.BoardTable().size(); ++i) {
    if (i != 1) {
      EXPECT_EQ(DottedText(exchange.BoardTable()[i].IpAddress()), "192.168.1.20") << i;
    }
  }
  ASSERT_EQ(endpoint.sent.size(), 1u);
  EXPECT_EQ(endpoint.sent[0].bytes, RequestFor(written));
}

}  // namespace
}  // namespace pelinor::testing

namespace pelinor::testing {
namespace {

// The plain call that Configure ends in: no hook is asked anything, the
// record takes the form, and each destination gets the request, a would-block
// retried for that destination alone.
TEST_F(ConfigureTest, SendConfigurationGoesToEachDestinationWithoutAHook) {
  FindBoards(3);
  const int refreshesBefore = hooks.refreshes;
  ConfigFormValues form = FormFromRecord(exchange.BoardTable()[1]);
  form.ipOctet = {198, 18, 0, 42};
  const std::uint32_t destinations[] = {0xC612'0001u, 0xC612'00FFu};
  // The second send (the first to the second destination) would block once.
  std::size_t sends = 0;
  endpoint.onSend = [&] {
    if (++sends == 2) endpoint.sendFailures.push_back(SocketError::WouldBlock);
  };

  const auto sent = exchange.SendConfiguration(1, form, destinations);

  ASSERT_TRUE(sent);
  EXPECT_EQ(DottedText(sent->IpAddress()), "198.18.0.42");
  EXPECT_EQ(DottedText(exchange.BoardTable()[1].IpAddress()), "198.18.0.42");
  ASSERT_EQ(endpoint.sent.size(), 3u);
  EXPECT_EQ(endpoint.sent[0].address, destinations[0]);
  EXPECT_EQ(endpoint.sent[1].address, destinations[1]);
  EXPECT_EQ(endpoint.sent[2].address, destinations[1]);
  const auto request = EncodeConfigureRequest(*sent);
  for (const auto& one : endpoint.sent) {
    EXPECT_EQ(one.bytes, std::vector<std::uint8_t>(request.begin(), request.end()));
    EXPECT_EQ(one.port, kBoardPort);
    EXPECT_TRUE(one.broadcastAllowed);
  }
  EXPECT_EQ(system.sleeps, std::vector<int>{kSendRetryMilliseconds});
  EXPECT_TRUE(hooks.choices.empty());
  EXPECT_TRUE(hooks.editedForms.empty());
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_EQ(hooks.refreshes, refreshesBefore);

  EXPECT_FALSE(exchange.SendConfiguration(3, form));
  EXPECT_EQ(endpoint.sent.size(), 3u);
}

}  // namespace
}  // namespace pelinor::testing

namespace pelinor::testing {
namespace {

// A front end that is no window has no hooks: it searches to destinations
// of its own and configures through the plain call; Configure is refused.
TEST(ExchangeWithoutHooks, SearchesToItsDestinationsAndConfiguresOnlyThroughThePlainCall) {
  FakeEndpoint::State endpoint;
  FakeSystem system;
  BoardExchange exchange(std::make_unique<FakeEndpoint>(endpoint), system);
  exchange.SetSearchDestinations({0xC612'00FFu, 0x7FFF'FFFFu});
  endpoint.sendFailures = {SocketError::WouldBlock};
  exchange.Search();
  ASSERT_EQ(endpoint.sent.size(), 3u);
  EXPECT_EQ(endpoint.sent[0].address, 0xC612'00FFu);
  EXPECT_EQ(endpoint.sent[1].address, 0xC612'00FFu);  // the would-block retried there
  EXPECT_EQ(endpoint.sent[2].address, 0x7FFF'FFFFu);
  EXPECT_EQ(exchange.LogText(), "Using address 0.0.0.0, port 49152 to find remote boards.\r\n");

  endpoint.incoming.push_back(Incoming(BoardReply{}.Bytes()));
  exchange.TakeDatagram();
  EXPECT_THROW(exchange.Configure(), std::logic_error);
  EXPECT_EQ(endpoint.sent.size(), 3u);
  EXPECT_TRUE(exchange.SendConfiguration(0, FormFromRecord(exchange.BoardTable()[0])));
  EXPECT_EQ(endpoint.sent.size(), 4u);
}

}  // namespace
}  // namespace pelinor::testing
