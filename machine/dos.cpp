/*
 * Answers the program's operating-system requests against the configured machine. Console output
 * on the emulated screen passes through the display's teletype, charging each character to the
 * machine clock; any other output goes to the host as bytes. Input waits advance the clock by poll
 * costs and return nothing once an end request has been made. Memory comes from a rising segment
 * counter, each block's size kept by segment so a free returns it.
 */
#include "machine/dos.h"

namespace fade {

Dos::Dos(const MachineConfig& config, HostServices& host, DisplayAdapter& display,
         Keyboard& keyboard, MachineClock& clock, const CostModel& costs,
         const EndRequest& end_request)
    : version_(config.dos_version),
      environment_(config.environment),
      standard_input_(config.standard_input),
      standard_output_(config.standard_output),
      console_on_screen_(config.console_on_screen),
      break_check_(config.break_check),
      string_space_available_(config.string_space_available),
      free_memory_bytes_(config.free_memory_bytes),
      host_(host),
      display_(display),
      keyboard_(keyboard),
      clock_(clock),
      costs_(costs),
      end_request_(end_request) {}

std::optional<std::string> Dos::FindEnvironment(std::string_view name) const {
  for (const std::string& entry : environment_) {
    const auto equals = entry.find('=');
    // Entries without '=' are skipped and the name is compared up to the first '=', so for "A=b=c"
    // a lookup of A gives "b=c".
    if (equals != std::string::npos && std::string_view(entry).substr(0, equals) == name) {
      return entry.substr(equals + 1);
    }
  }
  return std::nullopt;
}

HandleDevice Dos::DeviceOf(int handle) const {
  // Any handle other than 0 reports standard output's device.
  return handle == 0 ? standard_input_ : standard_output_;
}

void Dos::WriteStandardOutput(std::string_view bytes) {
  if (standard_output_ != HandleDevice::kConsole || !console_on_screen_) {
    host_.WriteStandardOutput(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return;
  }
  // The cost per character is picked once, from the mode at the start of the call.
  const Work work =
      display_.mode().kind == DisplayKind::kText ? Work::kTextCharacter : Work::kGraphicsCharacter;
  for (const char c : bytes) {
    display_.Teletype(static_cast<std::uint8_t>(c), kConsoleGraphicsColour);
    clock_.Advance(costs_.Of(work));
  }
}

std::optional<std::uint8_t> Dos::ReadStandardInput() {
  const Duration poll = costs_.Of(Work::kPollKey);
  while (!host_.StandardInputReady()) {
    if (end_request_.made()) return std::nullopt;
    // Nothing can come before the machine's next event: the time up to it passes at once.
    clock_.Advance(poll * (clock_.ChargesBeforeNextEvent(poll) + 1));
  }
  return host_.ReadStandardInput();
}

std::optional<KeyWord> Dos::FlushKeyboardAndWaitKey() {
  keyboard_.Flush();
  for (;;) {
    // The standard service skips enhanced-only keys, and a key found wins over a pending end
    // request.
    if (const auto key = keyboard_.Read(false)) return *key;
    if (end_request_.made()) return std::nullopt;
    clock_.Advance(costs_.Of(Work::kPollKey));
  }
}

std::optional<std::uint16_t> Dos::AllocateMemory(std::size_t bytes) {
  if (bytes > free_memory_bytes_) return std::nullopt;
  free_memory_bytes_ -= bytes;
  const std::uint16_t segment = next_segment_;
  // Each block takes its size rounded up to 16-byte paragraphs plus one more, so 100 bytes moves
  // 0x2000 to 0x2008.
  next_segment_ = static_cast<std::uint16_t>(next_segment_ + (bytes + 15) / 16 + 1);
  blocks_[segment] = bytes;
  return segment;
}

bool Dos::FreeMemory(std::uint16_t segment) {
  const auto it = blocks_.find(segment);
  if (it == blocks_.end()) return false;
  free_memory_bytes_ += it->second;
  blocks_.erase(it);
  return true;
}

}  // namespace fade
