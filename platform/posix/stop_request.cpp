/*
 * Turns SIGINT and SIGTERM into a flag that the program polls. The handler only records the
 * signal. Once the two are held, they stay pending until a wait runs with the mask from
 * StopWaitMask, which lets them through.
 */
#include "platform/stop_request.h"

#include <csignal>

#include "platform/posix/stop_signals.h"

namespace pelinor {

namespace {

volatile std::sig_atomic_t stopRequested = 0;  // the signal caught, or 0
sigset_t waitMask;
bool held = false;

extern "C" void NoteStopRequest(int signal) {
  // The first signal stays: SIGINT followed by SIGTERM still reads as Interrupt.
  if (stopRequested == 0) stopRequested = signal;
}

}  // namespace

void CatchStopRequests() {
  struct sigaction action {};
  action.sa_handler = NoteStopRequest;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void HoldStopRequestsForWaits() {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
  // The saved mask may already block these two, so they are taken out explicitly.
  sigdelset(&waitMask, SIGINT);
  sigdelset(&waitMask, SIGTERM);
  held = true;
}

bool StopRequested() {
  return stopRequested != 0;
}

StopKind StopRequestKind() {
  if (stopRequested == 0) return StopKind::None;
  return stopRequested == SIGTERM ? StopKind::Terminate : StopKind::Interrupt;
}

const sigset_t* StopWaitMask() {
  return held ? &waitMask : nullptr;
}

}  // namespace pelinor
