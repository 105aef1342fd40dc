#include "host/web/web_audio_output.h"

#include <algorithm>

#include "host/web/browser_time.h"
#include "host/web/page_imports.h"
#include "host/web/page_requests.h"

namespace fade {

void WebAudioOutput::OnSamples(std::span<const std::int16_t> samples) {
  if (samples.empty()) return;
  fade_page_audio_write(samples.data(), static_cast<int>(samples.size()));
  written_ += samples.size();
}

// A run the page has asked to leave plays no more: its device counts all it was given as
// played and heard, and comes at once, so that no wait holds the run up on its way out.
std::uint64_t WebAudioOutput::played_samples() const {
  if (PendingRequest() != PageRequest::kNone) return written_;
  return static_cast<std::uint64_t>(fade_page_audio_played());
}

std::uint64_t WebAudioOutput::audible_samples() const {
  if (PendingRequest() != PageRequest::kNone) return written_;
  const std::uint64_t played = played_samples();
  return played - std::min(played, static_cast<std::uint64_t>(fade_page_audio_held()));
}

std::uint64_t WebAudioOutput::device_calls() const {
  const bool leaving = PendingRequest() != PageRequest::kNone;
  return static_cast<std::uint64_t>(fade_page_audio_calls()) + (leaving ? 1 : 0);
}

bool WebAudioOutput::WaitForDeviceCall(std::uint64_t seen, std::chrono::milliseconds timeout) {
  // The page's time stands still while it is hidden: a hidden spell is no silent device.
  const std::chrono::nanoseconds deadline = time_.Now() + timeout;
  while (device_calls() <= seen) {
    if (time_.Now() >= deadline) return false;
    fade_page_sleep(ToPageMs(deadline));
  }
  return true;
}

// The page counts no underruns: running short at the end is no different.
void WebAudioOutput::EndOfSound() {}

void WebAudioOutput::Drain(std::chrono::milliseconds timeout) {
  const std::chrono::nanoseconds deadline = time_.Now() + timeout;
  while (audible_samples() < written_ && time_.Now() < deadline) {
    fade_page_sleep(ToPageMs(deadline));
  }
}

}  // namespace fade
