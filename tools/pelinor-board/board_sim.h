#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/board_record.h"
#include "protocol/datagram.h"
#include "tools/pelinor-board/board_settings.h"

namespace pelinor {

enum class ReplyKind { IdentityReply, ConfigureAck, BadMacReply };

// One datagram a board sends back, and which board sends it.
struct OutgoingReply {
  ReplyKind kind = ReplyKind::IdentityReply;
  std::size_t board = 0;  // which board answers: it picks the source address
  std::vector<std::uint8_t> bytes;
};

struct RequestOutcome {
  RequestKind kind = RequestKind::Other;
  std::vector<OutgoingReply> replies;  // in board order; all go back to the request's sender
  std::vector<std::string> notes;      // for the log: why nothing happened, resets, ...
};

// N boards behind one port, without sockets: a request in, the replies out.
// Every input is checked here, so any bytes at all may be fed to it.
class BoardSim {
 public:
  // keepSettings: boards acknowledge a configuration but go on with their old values.
  explicit BoardSim(const std::vector<BoardSettings>& boards, bool keepSettings = false);

  RequestOutcome HandleRequest(std::span<const std::uint8_t> datagram);

  std::size_t BoardCount() const { return records_.size(); }
  // What board i reports now (its sender-address field is left zero).
  const BoardRecord& Record(std::size_t board) const { return records_.at(board); }

 private:
  RequestOutcome Identify() const;
  RequestOutcome Configure(const BoardRecord& request);
  OutgoingReply ConfigureBoard(std::size_t board, const BoardRecord& request,
                               std::vector<std::string>& notes);

  std::vector<BoardRecord> records_;
  bool keepSettings_;
};

}  // namespace pelinor
