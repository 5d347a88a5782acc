/*
 * Checks that the locator window empties its socket when data arrives, without waiting for its
 * timer. A pipe stands for the socket: the test writes a byte, the window notices the readable
 * descriptor and calls Drain, and the shared drain counter moves the script on. The tick is slowed
 * to 300 ms, so an unchanged receive count shows that no tick did the work. The counter, the
 * endpoint state and the pipe have to outlive the window, which uses them by reference or by
 * descriptor.
 */
#include "ui/dialogs/endpoint_intake.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialog>

#include "tests/support/board_reply.h"
#include "tests/support/fake_endpoint.h"
#include "tests/support/qt/qt_test_kit.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

using testing::FakeEndpoint;
using testing::FakeSystem;
using testing::Script;

// The fake endpoint with a pipe for its socket: a byte written into the pipe
// is a datagram arriving, and Drain takes it out.
class PipeEndpoint final : public DatagramEndpoint {
 public:
  PipeEndpoint(FakeEndpoint::State& state, int readEnd, int& drains)
      : inner_(state), state_(state), readEnd_(readEnd), drains_(drains) {}

  bool Create() override { return inner_.Create(); }
  bool GetSockName(std::string& address, int& port) override {
    return inner_.GetSockName(address, port);
  }
  bool SetBroadcast() override { return inner_.SetBroadcast(); }
  int SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port,
             std::uint32_t address) override {
    return inner_.SendTo(bytes, port, address);
  }
  SocketError LastError() const override { return inner_.LastError(); }
  bool ReceiveFrom(std::size_t maxSize, DatagramHandler& handler) override {
    return inner_.ReceiveFrom(maxSize, handler);
  }
  void Close() override { inner_.Close(); }
  // Like a socket, it has a descriptor only once created.
  int ReadyDescriptor() const override { return state_.created ? readEnd_ : -1; }
  bool Drain() override {
    char bytes[64];
    // The read end is non-blocking, so read returns -1 once the pipe is empty and the loop ends
    // instead of hanging.
    while (read(readEnd_, bytes, sizeof bytes) > 0) {
    }
    // Counted even when nothing was there to read, so the drain at the start of the watch counts
    // too.
    ++drains_;
    return true;
  }

 private:
  FakeEndpoint inner_;
  FakeEndpoint::State& state_;
  int readEnd_;
  int& drains_;
};

TEST(EndpointIntake, TheWindowDrainsAsSoonAsADatagramArrivesNotAtTheNextTick) {
  CWinApp app;
  FakeEndpoint::State state;
  FakeSystem system;
  int pipeEnds[2];
  ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0);
  int drains = 0;
  constexpr int kSlowTickMs = 300;
  auto window = std::make_unique<CLocatorDlg>(LocatorParts{
      std::make_unique<PipeEndpoint>(state, pipeEnds[0], drains), &system, kSlowTickMs});
  app.m_pMainWnd = window.get();

  int ticks = 0;
  int drainsBefore = 0;
  Script script;
  script
      // The first tick searches, which creates the socket; the watch begins with a drain.
      .Then([&] { return drains > 0; },
            [&] {
              // Both counts are taken before the write, so that they describe the moment before
              // the arrival.
              ticks = state.receiveCalls;
              drainsBefore = drains;
              ASSERT_EQ(write(pipeEnds[1], "d", 1), 1);
            })
      .Then([&] { return drains > drainsBefore; },
            [&] {
              EXPECT_EQ(state.receiveCalls, ticks) << "drained by a tick, not on arrival";
              QtWindow(*window)->close();
            });
  script.Start();
  window->DoModal();
  EXPECT_TRUE(script.Finished());
  // The window goes first, so that it never watches a closed descriptor.
  window.reset();
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
}  // namespace pelinor
