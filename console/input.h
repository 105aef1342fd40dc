#pragma once

#include <cstdint>
#include <string>

#include "console/call_site.h"
#include "console/lifecycle.h"
#include "machine/machine.h"

namespace fade {

// The generator's state when the program starts.
inline constexpr std::uint32_t kRandomStartState = 327'680;

// The key poll, the time of day, and the random-number generator.
class Input {
 public:
  Input(Machine& machine, const Lifecycle& lifecycle) : machine_(machine), lifecycle_(lifecycle) {}

  // The next key as 0, 1 or 2 bytes; empty when none is waiting. Never waits. An empty result
  // costs no allocation. With redirected standard input, its end ends the program.
  std::string PollKey();

  // Seconds since midnight, in hundredths, from the operating system's time of day.
  float TimerSeconds();
  // Replaces bits 8 to 23 of the generator's state from the bytes of `seed`.
  void Randomize(double seed);
  // Advances the generator and returns its new state as a fraction in [0, 1).
  float RandomFraction();

  std::uint32_t random_state() const { return random_state_; }

 private:
  Machine& machine_;
  const Lifecycle& lifecycle_;
  std::uint32_t random_state_ = kRandomStartState;
};

// The key-word translation of the key poll: the string for a key, or empty when the key is
// dropped. `enhanced` is the enhanced-keyboard flag.
std::string TranslateKey(KeyWord key, bool enhanced);

// The largest integer not above x.
double FloorToInt(double x);
// The nearest 16-bit integer, halves to the even neighbour; error 6 outside the range.
std::int16_t RoundToInt(double x, CallSite site = CallSite::current());

}  // namespace fade
