#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/config_form_values.h"
#include "exchange/exchange_events.h"
#include "exchange/exchange_hooks.h"
#include "exchange/log_writer.h"
#include "platform/datagram_endpoint.h"
#include "platform/system_services.h"
#include "protocol/board_record.h"
#include "protocol/datagram.h"

namespace pelinor {

inline constexpr int kSearchTicks = 50;
// Where the window sends a configure request: the limited broadcast alone.
inline constexpr std::uint32_t kBroadcastOnly[] = {kLimitedBroadcast};
inline constexpr int kSendRetryMilliseconds = 100;
inline constexpr std::string_view kNoBoardsMessage =
    "No boards found.\r\nUse search to find boards first";

// Storage for a burst of replies, taken by every Search: the board table's
// records and the log text's bytes. None by default (the window); a front
// end that takes replies in bursts asks for it rather than tuning the heap.
struct SearchReserve {
  std::size_t records = 0;
  std::size_t logBytes = 0;
};

// The state of the board search and configuration, driven by a 100 ms tick.
// Everything runs on one thread; the hooks may run nested ticks (their
// dialogs keep the timer going), which Configure allows for.
class BoardExchange final : private DatagramHandler {
 public:
  BoardExchange(std::unique_ptr<DatagramEndpoint> endpoint, SystemServices& system,
                ExchangeHooks& hooks);
  // For a front end that is no window: it listens to the events and
  // configures through SendConfiguration, so it has none of the hooks, and
  // Configure (which needs them) throws std::logic_error.
  BoardExchange(std::unique_ptr<DatagramEndpoint> endpoint, SystemServices& system);
  ~BoardExchange();
  BoardExchange(const BoardExchange&) = delete;
  BoardExchange& operator=(const BoardExchange&) = delete;

  void Search();
  // One tick: the first one searches by itself; then at most one datagram,
  // then one step of the search countdown. True when a datagram was taken.
  bool Tick();
  void Configure();
  // False for an exchange made without the window's hooks.
  bool HasHooks() const { return hooks_ != nullptr; }

  // Writes `form` into table entry `index`, as a confirmed configuration
  // dialog leaves it, and sends that record's ConfigureRequest to each
  // destination (by default 255.255.255.255), each send retried every 100 ms
  // while the socket would block. Gives the record as sent; nothing, and
  // nothing sent, when the table has no such entry.
  std::optional<BoardRecord> SendConfiguration(
      std::size_t index, const ConfigFormValues& form,
      std::span<const std::uint32_t> destinations = kBroadcastOnly);

  void SetSearchReserve(SearchReserve reserve) {
    reserve_ = reserve;
    log_.SetReserve(reserve.logBytes);
  }
  // A front end that prints from the events and never reads LogText asks
  // for no log text to be kept; LogText then stays empty.
  void SetLogTextKept(bool kept) { log_.SetKept(kept); }

  // Where Search sends its IdentifyRequest, each send retried while the
  // socket would block; 255.255.255.255 alone unless set.
  void SetSearchDestinations(std::vector<std::uint32_t> destinations) {
    searchDestinations_ = std::move(destinations);
  }

  // Every event goes to the exchange's own log writer first, then to these
  // in the order they were added. A listener must outlive its registration.
  void AddListener(ExchangeListener& listener);
  void RemoveListener(ExchangeListener& listener);

  // The two steps of a tick, for front ends that drain the socket faster.
  // TakeDatagram is true when it handled a datagram (its event says which);
  // false when none was waiting, or the one waiting was lost (DatagramLost).
  bool TakeDatagram();
  void StepCountdown();

  const std::string& LogText() const { return log_.Text(); }
  // Within one generation the log only grows at its end. A search, which
  // empties it, and SetLogText start the next one, so a front end that
  // keeps what it has shown tells from the number alone whether that holds.
  std::uint64_t LogGeneration() const { return log_.Generation(); }
  // The log control's text copied back, as the window does when it closes.
  void SetLogText(std::string text) { log_.SetText(std::move(text)); }
  const std::vector<BoardRecord>& BoardTable() const { return boardTable_; }
  int SearchCountdown() const { return searchCountdown_; }
  bool AutoSearchDone() const { return autoSearchDone_; }
  DatagramEndpoint& Endpoint() { return *endpoint_; }

  // The selection entry of the record at index (numbered index + 1).
  std::string EntryText(std::size_t index) const;

 private:
  // The datagram TakeDatagram took, where the endpoint keeps it: a reply is
  // decoded straight into the board table's new entry, anything else into
  // decoded_; then every listener is told what it says.
  void Handle(const DatagramView& datagram) override;
  void Emit(const ExchangeEvent& event);
  // Sends to port 9999 at `address`, retrying while the socket would block.
  void Send(std::span<const std::uint8_t> bytes, std::uint32_t address = kLimitedBroadcast);

  std::unique_ptr<DatagramEndpoint> endpoint_;
  // Kept, so that decoding a datagram reuses its storage.
  DecodedDatagram decoded_;
  SystemServices& system_;
  ExchangeHooks* hooks_;  // null for a front end without them
  std::vector<std::uint32_t> searchDestinations_{kLimitedBroadcast};
  bool endpointCreated_ = false;
  bool autoSearchDone_ = false;
  int searchCountdown_ = 0;
  SearchReserve reserve_;
  LogWriter log_;
  std::vector<ExchangeListener*> listeners_;
  std::vector<BoardRecord> boardTable_;
};

}  // namespace pelinor
