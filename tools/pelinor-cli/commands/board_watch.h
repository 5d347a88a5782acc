#pragma once

#include <map>
#include <string>
#include <vector>

#include "protocol/board_record.h"
#include "tools/pelinor-cli/output/results.h"

namespace pelinor::cli {

// What the boards did between searches, by MAC. An answer counts at once
// (so a board plugged in shows up as soon as it answers); a board is gone
// after `missedLimit` searches in a row that it did not answer.
class BoardWatch {
 public:
  explicit BoardWatch(int missedLimit) : missedLimit_(missedLimit) {}

  // An answer taken during a search.
  std::vector<WatchEvent> Answer(const BoardRecord& record);
  // A search ended; boards that did not answer it miss one more.
  std::vector<WatchEvent> SearchEnded();

  std::size_t Known() const { return boards_.size(); }

 private:
  struct Seen {
    BoardRecord board;
    bool answered = false;  // in the running search
    int missed = 0;
  };
  int missedLimit_;
  std::map<MacAddress, Seen> boards_;
};

}  // namespace pelinor::cli
