#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/datagram_endpoint.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"

namespace pelinor::testing {

// A board's record with the fields the window shows.
inline BoardRecord BoardWith(std::uint8_t last, const std::string& description,
                             std::uint32_t ip = 0xC0A8'0114u /* 192.168.1.20 */,
                             std::uint32_t mask = 0xFFFF'FF00u) {
  BoardRecord record;
  record.SetMac({0x00, 0x90, 0xe2, 0x1a, 0x2b, last});
  record.SetOctet6(0x5a);
  record.SetIpAddress(ip);
  record.SetNetMask(mask);
  record.SetGateway(0xC0A8'0101u);
  record.SetDescription(std::string_view(description).substr(0, kTextFieldSize - 1));
  return record;
}

inline std::vector<std::uint8_t> IdentityReplyOf(const BoardRecord& record) {
  return EncodeIdentityReply(record);
}

// The modal window that is open on top of `below`, if any.
inline QWidget* ModalAbove(const QWidget* below) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal != below ? modal : nullptr;
}

// Steps run in order while a modal run goes on: each waits until its
// condition holds, then acts. Actions run from a posted call, never inside
// the polling timer's own handler, so that an action may open a modal box
// and the polling (and every other timer) goes on inside it.
class Script {
 public:
  Script& Then(std::function<bool()> ready, std::function<void()> act = [] {}) {
    steps_.push_back({std::move(ready), std::move(act)});
    return *this;
  }

  // Starts polling; the modal run the caller starts next drives it.
  void Start(int timeoutMs = 15000) {
    clock_.start();
    timeoutMs_ = timeoutMs;
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(2);
  }

  bool Finished() const { return next_ == steps_.size() && !busy_; }
  bool TimedOut() const { return timedOut_; }
  // The step that was waiting when time ran out, counted from 0.
  std::size_t Position() const { return next_; }

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };

  void Poll() {
    if (busy_) return;
    if (next_ == steps_.size()) {
      poll_.stop();
      return;
    }
    if (clock_.elapsed() > timeoutMs_) {
      timedOut_ = true;
      poll_.stop();
      CloseEverything();
      return;
    }
    if (!steps_[next_].ready()) return;
    busy_ = true;
    QTimer::singleShot(0, [this] {
      Step& step = steps_[next_];
      ++next_;
      busy_ = false;  // before acting: the action may open a modal run
      step.act();
    });
  }

  // Ends every open modal run, innermost first, so that a stuck test ends.
  static void CloseEverything() {
    for (int i = 0; i < 10; ++i) {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) break;
      modal->close();
      QApplication::processEvents();
    }
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool busy_ = false;
  bool timedOut_ = false;
  int timeoutMs_ = 15000;
  QElapsedTimer clock_;
  QTimer poll_;
};

}  // namespace pelinor::testing
