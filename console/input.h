#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "console/call_site.h"
#include "console/lifecycle.h"
#include "console/run_time_error.h"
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
  // A poll that finds nothing is polled again at once by its caller, and until the machine's
  // next event (a tick, a refresh, a key) the keyboard cannot change: every poll up to then
  // would find nothing too, so their time passes here in one step, which changes no timing.
  // The keyboard learns that the program waits for a key.
  void PassEmptyPolls();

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
inline std::int16_t RoundToInt(double x, CallSite site = CallSite::current()) {
  // Adding and taking away 1.5 x 2^52 leaves the nearest integer, halves to the even one, as
  // the default rounding mode rounds; larger values (and infinities) are integral already.
  constexpr double kRoundingShift = 6755399441055744.0;
  const double nearest = std::fabs(x) < 0x1p51 ? (x + kRoundingShift) - kRoundingShift : x;
  if (!(nearest >= -32768.0 && nearest <= 32767.0)) RaiseRunTimeError(kOverflow, site);
  return static_cast<std::int16_t>(nearest);
}

}  // namespace fade
