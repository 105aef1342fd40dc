#include "host/pacing/pacer.h"

#include "machine/blink.h"
#include "machine/clock.h"
#include "sound/sample_clock.h"

namespace fade {

std::chrono::nanoseconds MachineTimeToReal(std::uint64_t cycles) {
  constexpr std::uint64_t kNsPerSecond = 1'000'000'000;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(CountAtRate(cycles, kNsPerSecond)));
}

Pacer::Pacer(FrontEnd& front_end, Machine& machine, std::function<bool()> end_requested,
             std::uint64_t first_sample)
    : front_end_(front_end),
      machine_(machine),
      real_time_(front_end.clock().real_time),
      end_requested_(std::move(end_requested)),
      audio_(real_time_ ? front_end.clock().audio : nullptr),
      first_sample_(first_sample) {}

void Pacer::Present(const DisplayAdapter& display, bool blink_visible) {
  front_end_.Show(display, blink_visible);
}

HostAnswer Pacer::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  const bool blink_visible = BlinkVisible(display, now_cycles);
  if (shown_.MayDiffer(display, blink_visible)) {
    if (audio_) {
      // The machine is ahead of what is heard: the frame waits for its sound.
      const std::uint64_t run_samples = SamplesBefore(now_cycles);
      const std::uint64_t at = run_samples > first_sample_ ? run_samples - first_sample_ : 0;
      waiting_frames_.push_back(WaitingFrame{at, display, blink_visible});
    } else {
      Present(display, blink_visible);
    }
  }
  front_end_.DeliverKeys(machine_.keyboard);
  if (machine_.keyboard.paused()) StandStillWhilePaused();
  // Once the end is asked for, termination runs at once, without waiting.
  if (!ended_by_host_ && (front_end_.wants_end() || end_requested_())) ended_by_host_ = true;
  if (ended_by_host_) return HostAnswer::kEndProgram;
  const bool idle = WaitingForAPerson(display);
  if (audio_) {
    FollowAudio();
  } else if (real_time_) {
    FollowRealTime(now_cycles, idle);
  } else if (idle) {
    WaitForAPerson();
    if (ended_by_host_) return HostAnswer::kEndProgram;
  }
  return HostAnswer::kGoOn;
}

bool Pacer::WaitingForAPerson(const DisplayAdapter& display) const {
  return machine_.keyboard.waiting_for_key() &&
         !machine_.clock.HasScheduled(EventPriority::kKeyArrival) && !HasBlinkingCells(display);
}

void Pacer::WaitForInputWhile(const std::function<bool()>& holds) {
  while (holds()) {
    front_end_.WaitForInput(kIdleWait);
    front_end_.DeliverKeys(machine_.keyboard);
    if (front_end_.wants_end() || end_requested_()) {
      ended_by_host_ = true;
      return;
    }
  }
}

void Pacer::WaitForAPerson() {
  WaitForInputWhile([this] { return machine_.keyboard.waiting_for_key(); });
}

void Pacer::StandStillWhilePaused() {
  const std::chrono::nanoseconds paused_at =
      real_time_ ? real_time_->Now() : std::chrono::nanoseconds{};
  if (audio_) audio_->SetPaused(true);
  WaitForInputWhile([this] { return machine_.keyboard.paused(); });
  if (audio_) audio_->SetPaused(false);
  // The pause is no lag to race through: the run's real time moves on by it.
  if (real_time_) origin_ += real_time_->Now() - paused_at;
}

void Pacer::FollowAudio() {
  for (;;) {
    const std::uint64_t calls = audio_->device_calls();
    PresentFramesUpTo(audio_->audible_samples());
    if (audio_->written_samples() - audio_->played_samples() <= audio_->queue_samples()) return;
    if (!WaitForDevice(calls)) break;
  }
  // The device has stopped: real time takes over from here, and the picture catches up.
  audio_stalled_ = true;
  audio_ = nullptr;
  if (!waiting_frames_.empty()) {
    const WaitingFrame& last = waiting_frames_.back();
    Present(last.display, last.blink_visible);
    waiting_frames_.clear();
  }
}

bool Pacer::WaitForDevice(std::uint64_t seen_calls) {
  for (;;) {
    const std::uint64_t resumed = real_time_->resumptions();
    if (audio_->WaitForDeviceCall(seen_calls, kAudioStallTimeout)) return true;
    // The process was stopped meanwhile (Ctrl-Z, then fg): that time is no stall of the device.
    if (real_time_->resumptions() == resumed) return false;
  }
}

void Pacer::FollowRealTime(std::uint64_t now_cycles, bool idle) {
  const std::chrono::nanoseconds machine_time = MachineTimeToReal(now_cycles);
  if (!started_) {
    started_ = true;
    origin_ = real_time_->Now() - machine_time;
  }
  const std::chrono::nanoseconds now = real_time_->Now();
  const std::chrono::nanoseconds behind = now - (origin_ + machine_time);
  if (behind > kLongestCatchUp) origin_ += behind;
  const std::chrono::nanoseconds deadline = origin_ + machine_time;
  if (idle && now <= deadline) {
    // Nothing changes until a key comes: the wait for one runs past this refresh's moment, and
    // the refreshes it lets pass are made up at once when it ends.
    front_end_.WaitForInput(
        std::chrono::ceil<std::chrono::milliseconds>(deadline + kIdleWait - now));
  }
  // Input that came early is still handled at this refresh's moment, not before it.
  real_time_->SleepUntil(deadline);
}

void Pacer::PresentFramesUpTo(std::uint64_t samples) {
  const WaitingFrame* due = nullptr;
  std::size_t count = 0;
  for (const WaitingFrame& frame : waiting_frames_) {
    if (frame.at_samples > samples) break;
    due = &frame;
    ++count;
  }
  if (!due) return;
  Present(due->display, due->blink_visible);
  waiting_frames_.erase(waiting_frames_.begin(),
                        waiting_frames_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Pacer::Finish() {
  if (audio_) {
    audio_->EndOfSound();
    const std::uint64_t end = audio_->written_samples();
    while (!waiting_frames_.empty()) {
      const std::uint64_t calls = audio_->device_calls();
      PresentFramesUpTo(audio_->audible_samples());
      if (audio_->audible_samples() >= end) break;
      if (!WaitForDevice(calls)) break;
    }
  }
  if (!waiting_frames_.empty()) {
    const WaitingFrame& last = waiting_frames_.back();
    Present(last.display, last.blink_visible);
    waiting_frames_.clear();
  }
}

}  // namespace fade
