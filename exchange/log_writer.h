#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/exchange_events.h"
#include "exchange/exchange_hooks.h"

namespace pelinor {

// The log lines of one event, handed out in pieces so that a front end can
// choose its own line ends and treat the board's text as the field it is:
//   out.Own(text)    text of the program's own
//   out.Board(text)  bytes a board chose (its description)
//   out.EndLine()    the end of a line ("\r\n" in the log text)
// Gives false for the events that write no line.
template <typename Pieces>
bool WriteLogLines(const ExchangeEvent& event, Pieces& out);

// The log text that the window shows, written from the exchange's events:
// emptied when a search starts, one RefreshLog after each event that adds
// to it.
class LogWriter final : public ExchangeListener {
 public:
  // hooks may be null: then nothing is refreshed.
  explicit LogWriter(ExchangeHooks* hooks = nullptr) : hooks_(hooks) {}

  void OnEvent(const ExchangeEvent& event) override;

  const std::string& Text() const { return text_; }
  // Within one generation the text only grows at its end; a search and
  // SetText start the next one.
  std::uint64_t Generation() const { return generation_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    ++generation_;
  }
  // Storage the text takes each time a search empties it, touched once so
  // that a burst of replies grows into it without a page fault each.
  void SetReserve(std::size_t bytes) { reserveBytes_ = bytes; }
  // Whether the text is kept at all: a front end that prints from the
  // events and never shows the text asks for none, and the events then cost
  // it no lines written twice.
  void SetKept(bool kept) { kept_ = kept; }

 private:
  struct Appender;

  ExchangeHooks* hooks_;
  std::string text_;
  std::uint64_t generation_ = 0;
  std::size_t reserveBytes_ = 0;
  bool kept_ = true;
};

namespace log_lines {

// Short texts made on the stack: the log lines cost the bytes they log, not
// temporaries on the heap.
struct ShortText {
  char chars[32];
  std::size_t size = 0;
  std::string_view View() const { return {chars, size}; }
};
ShortText Mac(const MacAddress& mac);
// Each octet in decimal, right-aligned in at least two places, joined by ':'.
ShortText MaskOctets(std::uint32_t mask);
ShortText Decimal(int value);

template <typename Pieces>
void MacLine(Pieces& out, std::string_view before, const MacAddress& mac, std::string_view after) {
  out.Own(before);
  out.Own(Mac(mac).View());
  if (!after.empty()) out.Own(after);
  out.EndLine();
}

}  // namespace log_lines

template <typename Pieces>
bool WriteLogLines(const ExchangeEvent& event, Pieces& out) {
  using namespace std::string_view_literals;
  if (const auto* started = std::get_if<SearchStarted>(&event)) {
    out.Own("Using address "sv);
    out.Own(started->address);
    out.Own(", port "sv);
    out.Own(log_lines::Decimal(started->port).View());
    out.Own(" to find remote boards."sv);
    out.EndLine();
  } else if (std::holds_alternative<SearchCompleted>(event)) {
    out.Own("Search Complete"sv);
    out.EndLine();
  } else if (const auto* answered = std::get_if<BoardAnswered>(&event)) {
    out.Own("Response from "sv);
    out.Own(answered->from.address);
    out.Own(": "sv);
    out.Board(answered->record.DescriptionView());
    out.EndLine();
    log_lines::MacLine(out, "    Mac addr: "sv, answered->record.Mac(), ""sv);
    if (answered->record.UsesDhcp()) {
      out.Own("    (Using DHCP)"sv);
    } else {
      out.Own("    Mask = "sv);
      out.Own(log_lines::MaskOctets(answered->record.NetMask()).View());
    }
    out.EndLine();
  } else if (const auto* acked = std::get_if<BoardReconfigured>(&event)) {
    log_lines::MacLine(out, "Board at MAC addr: "sv, acked->mac, " reconfigured"sv);
    if (acked->macChanged) {
      log_lines::MacLine(out, "new MAC is "sv, acked->mac, " reconfigured"sv);
      out.Own("   (Board will reset with new parameters)"sv);
      out.EndLine();
    } else {
      log_lines::MacLine(out, "MAC is unchanged addr: "sv, acked->mac, ""sv);
    }
  } else if (const auto* bad = std::get_if<BadMacReported>(&event)) {
    log_lines::MacLine(out, "Bad MAC addr for Board at MAC addr: "sv, bad->mac, " reconfigured"sv);
    out.Own(" "sv);
    out.EndLine();
  } else {
    return false;
  }
  return true;
}

}  // namespace pelinor
