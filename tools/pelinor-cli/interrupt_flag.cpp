/*
 * Installs one handler for SIGINT and SIGTERM that sets a flag, which Interrupted reads and
 * nothing here clears again, so one signal is enough.
 */
#include "tools/pelinor-cli/interrupt_flag.h"

#include <csignal>

namespace pelinor::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void NoteInterrupt(int) {
  interrupted = 1;
}

}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() {
  return interrupted != 0;
}

}  // namespace pelinor::cli
