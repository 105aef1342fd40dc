#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/keyboard.h"

namespace fade {

// Turns the bytes a terminal sends for keys into the keys pressed: characters, control codes, the
// escape sequences of cursor and function keys (with their modifiers) and Esc as an Alt prefix.
// UTF-8 characters become the PC character with the same glyph; others are dropped. A sequence
// split over several reads is completed by the next read; an Esc that nothing follows within
// the timeout is the Esc key. Time is given by the caller, so no clock is read here.
class KeyDecoder {
 public:
  static constexpr std::chrono::milliseconds kLoneEscTimeout{50};

  // Bytes that have just arrived; keys they complete are appended to `keys`.
  void Feed(std::span<const std::uint8_t> bytes, std::chrono::nanoseconds now,
            std::vector<PhysicalKey>& keys);
  // Resolves an unfinished sequence once no byte has come for the timeout.
  void Expire(std::chrono::nanoseconds now, std::vector<PhysicalKey>& keys);
  // Whether bytes wait for the rest of a sequence.
  bool waiting() const { return !pending_.empty(); }
  // When bytes that wait are taken as they are, if nothing comes before.
  std::chrono::nanoseconds expires_at() const { return last_byte_at_ + kLoneEscTimeout; }

 private:
  void Decode(bool final, std::vector<PhysicalKey>& keys);

  std::string pending_;
  std::chrono::nanoseconds last_byte_at_{};
};

}  // namespace fade
