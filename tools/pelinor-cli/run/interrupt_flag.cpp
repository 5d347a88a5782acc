#include "tools/pelinor-cli/run/interrupt_flag.h"

#include <csignal>

namespace pelinor::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;  // the signal caught, or 0

extern "C" void NoteInterrupt(int signal) {
  interrupted = signal;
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

int InterruptedStatus() {
  constexpr int kSignalStatus = 128;
  return kSignalStatus + (interrupted != 0 ? static_cast<int>(interrupted) : SIGINT);
}

}  // namespace pelinor::cli
