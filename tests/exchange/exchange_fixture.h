#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/board_exchange.h"
#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"

namespace pelinor::testing {

// Hooks that record what the exchange asked of the user and answer from the
// test's script.
class ScriptedHooks final : public ExchangeHooks {
 public:
  int refreshes = 0;
  std::vector<std::string> messages;
  std::vector<std::vector<std::string>> choices;
  std::vector<ConfigFormValues> editedForms;
  std::function<int(const std::vector<std::string>&)> choose = [](const auto&) { return 0; };
  std::function<bool(ConfigFormValues&)> edit = [](ConfigFormValues&) { return true; };

  void RefreshLog() override { ++refreshes; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  int ChooseBoard(const std::vector<std::string>& entries) override {
    choices.push_back(entries);
    return choose(entries);
  }
  bool EditSettings(ConfigFormValues& values) override {
    editedForms.push_back(values);
    return edit(values);
  }
};

class ExchangeTest : public ::testing::Test {
 protected:
  FakeEndpoint::State endpoint;
  FakeSystem system;
  ScriptedHooks hooks;
  BoardExchange exchange{std::make_unique<FakeEndpoint>(endpoint), system, hooks};

  static constexpr const char* kUsingLine =
      "Using address 0.0.0.0, port 49152 to find remote boards.\r\n";

  void Arrive(std::vector<std::uint8_t> bytes, std::string sender = "127.0.0.2") {
    endpoint.incoming.push_back(Incoming(std::move(bytes), std::move(sender)));
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) exchange.Tick();
  }
  // Fills the table with boards whose MACs end in 1, 2, 3, ...
  void FindBoards(int count) {
    exchange.Tick();  // the first tick's own search
    for (int i = 0; i < count; ++i) {
      BoardReply reply;
      reply.mac[5] = static_cast<std::uint8_t>(i + 1);
      reply.description = "Board " + std::to_string(i + 1);
      Arrive(reply.Bytes());
    }
    Ticks(count);
    endpoint.sent.clear();
  }
};

}  // namespace pelinor::testing
