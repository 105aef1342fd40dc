/*
 * Counts SIGCONT deliveries in a lock-free atomic that a signal handler may touch:
 * CountResumptions installs the handler, which calls NoteResumed; Resumptions reads the count.
 */
#include "host/system/resumptions.h"

#include <atomic>
#include <csignal>

namespace fade {
namespace {

std::atomic<std::uint64_t> resumptions{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "counted in a signal handler");

extern "C" void OnContinue(int) {
  NoteResumed();
}

}  // namespace

void CountResumptions() {
  struct sigaction action {};
  action.sa_handler = OnContinue;
  // Interrupted system calls restart rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCONT, &action, nullptr);
}

void NoteResumed() {
  resumptions.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Resumptions() {
  return resumptions.load(std::memory_order_relaxed);
}

}  // namespace fade
