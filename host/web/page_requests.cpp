#include "host/web/page_requests.h"

#include "host/run_options/run_options.h"

namespace fade {
namespace {

// Set by the page's calls and taken by the run loop: the one state the exports reach, since
// the page calls them as plain functions.
struct Requests {
  PageRequest pending = PageRequest::kNone;
  std::uint64_t seek_cycles = 0;
};

Requests& TheRequests() {
  static Requests requests;
  return requests;
}

}  // namespace

PageRequest PendingRequest() {
  return TheRequests().pending;
}

PageRequest TakeRequest(std::uint64_t& seek_cycles) {
  Requests& requests = TheRequests();
  const PageRequest taken = requests.pending;
  seek_cycles = requests.seek_cycles;
  requests.pending = PageRequest::kNone;
  return taken;
}

}  // namespace fade

extern "C" {

int fade_seek(double seconds) {
  const auto cycles = fade::MomentCycles(seconds);
  if (!cycles) return 0;
  fade::Requests& requests = fade::TheRequests();
  // A restart asked for first still starts the new run, from this moment.
  if (requests.pending != fade::PageRequest::kRestart) requests.pending = fade::PageRequest::kSeek;
  requests.seek_cycles = *cycles;
  return 1;
}

void fade_restart() {
  fade::Requests& requests = fade::TheRequests();
  requests.pending = fade::PageRequest::kRestart;
  requests.seek_cycles = 0;
}
}
