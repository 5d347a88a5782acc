#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/config_form_values.h"
#include "exchange/exchange_hooks.h"
#include "platform/datagram_endpoint.h"
#include "platform/system_services.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"

namespace pelinor {

inline constexpr int kSearchTicks = 50;
inline constexpr int kSendRetryMilliseconds = 100;
inline constexpr std::string_view kNoBoardsMessage =
    "No boards found.\r\nUse search to find boards first";

// A stretch of the log text, as offsets into it.
struct LogSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool Empty() const { return begin == end; }
};

// What one TakeDatagram handled, so that a front end which writes the log
// itself knows which of its bytes a board chose (a terminal must not get
// those as control bytes) without reading the log text again.
struct HandledDatagram {
  DecodedDatagram decoded;
  std::string senderAddress;
  std::uint16_t senderPort = 0;
  std::size_t length = 0;  // bytes received
  LogSpan appended;        // the log text it appended; empty for Other
  LogSpan boardText;       // within `appended`: the bytes the board sent (its text)
};

// The state of the board search and configuration, driven by a 100 ms tick.
// Everything runs on one thread; the hooks may run nested ticks (their
// dialogs keep the timer going), which Configure allows for.
class BoardExchange {
 public:
  BoardExchange(std::unique_ptr<DatagramEndpoint> endpoint, SystemServices& system,
                ExchangeHooks& hooks);
  ~BoardExchange();
  BoardExchange(const BoardExchange&) = delete;
  BoardExchange& operator=(const BoardExchange&) = delete;

  void Search();
  // One tick: the first one searches by itself; then at most one datagram,
  // then one step of the search countdown. Returns what TakeDatagram handled.
  std::optional<HandledDatagram> Tick();
  void Configure();

  // The two steps of a tick, for front ends that drain the socket faster.
  // TakeDatagram gives nothing when it handled no datagram: none was waiting,
  // the receive failed, or the waiting one was over the size limit and was
  // lost. Only the endpoint's LastError() tells "none waiting" (WouldBlock)
  // from the other two.
  std::optional<HandledDatagram> TakeDatagram();
  void StepCountdown();

  const std::string& LogText() const { return logText_; }
  // Within one generation the log only grows at its end. A search, which
  // empties it, and SetLogText start the next one, so a front end that
  // keeps what it has shown tells from the number alone whether that holds.
  std::uint64_t LogGeneration() const { return logGeneration_; }
  // The log control's text copied back, as the window does when it closes.
  void SetLogText(std::string text) {
    logText_ = std::move(text);
    ++logGeneration_;
  }
  const std::vector<BoardRecord>& BoardTable() const { return boardTable_; }
  int SearchCountdown() const { return searchCountdown_; }
  bool AutoSearchDone() const { return autoSearchDone_; }
  DatagramEndpoint& Endpoint() { return *endpoint_; }

  // The selection entry of the record at index (numbered index + 1).
  std::string EntryText(std::size_t index) const;

 private:
  // Logs what the datagram says; gives the stretch of the log that is the
  // board's own text (empty when it sent none).
  LogSpan Handle(const DecodedDatagram& datagram, const std::string& sender);
  void Append(std::string_view text) { logText_.append(text); }
  // Sends to 255.255.255.255:9999, retrying while the socket would block.
  void Broadcast(std::span<const std::uint8_t> bytes);

  std::unique_ptr<DatagramEndpoint> endpoint_;
  ReceivedDatagram received_;  // kept, so that taking a datagram reuses its storage
  SystemServices& system_;
  ExchangeHooks& hooks_;
  bool endpointCreated_ = false;
  bool autoSearchDone_ = false;
  int searchCountdown_ = 0;
  std::string logText_;
  std::uint64_t logGeneration_ = 0;
  std::vector<BoardRecord> boardTable_;
};

}  // namespace pelinor
