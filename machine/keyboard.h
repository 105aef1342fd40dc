#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace fade {

// A key as the keyboard services store it: the character code and the scan code.
struct KeyWord {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend constexpr bool operator==(KeyWord, KeyWord) = default;
};

// The word stored for Ctrl-Break.
inline constexpr KeyWord kCtrlBreakWord{0, 0};

// The keyboard buffer and the services that read it. Hosts push key words as an enhanced
// keyboard's services would store them (grey keys with character E0h).
class Keyboard {
 public:
  static constexpr std::size_t kBufferCapacity = 15;  // the services' buffer holds 15 keys

  Keyboard(std::uint8_t model_byte, bool enhanced_keyboard)
      : model_byte_(model_byte), enhanced_keyboard_(enhanced_keyboard) {}

  // What the machine reports: the model byte and the keyboard type bit (an enhanced keyboard).
  std::uint8_t model_byte() const { return model_byte_; }
  bool enhanced_keyboard() const { return enhanced_keyboard_; }

  // A key arrives; a full buffer drops it, as the keyboard services do.
  bool Push(KeyWord key);

  // Check for a key without removing it, in the standard or the enhanced form of the service.
  // The standard form never shows keys only an enhanced keyboard makes and shows grey keys as
  // their plain counterparts; keys it cannot show are removed as it passes them.
  std::optional<KeyWord> Peek(bool enhanced_service);
  // Remove and return the next key (check with Peek first).
  std::optional<KeyWord> Read(bool enhanced_service);
  void Flush() { buffer_.clear(); }
  std::size_t pending() const { return buffer_.size(); }

 private:
  std::uint8_t model_byte_;
  bool enhanced_keyboard_;
  std::deque<KeyWord> buffer_;
};

}  // namespace fade
