#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace fade {

// A key as the keyboard services store it: the character code and the scan code.
struct KeyWord {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend constexpr bool operator==(KeyWord, KeyWord) = default;
};

// The state of the keys that change what a key means.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;
  friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;
};

// A key of the PC keyboard as pressed: its set-1 make code (E0-prefixed keys with E0h in the
// high byte) and the modifiers held. Hosts deliver keys in this form. A character that no key
// types is entered as on the PC, by its code with Alt and the keypad's digits.
struct PhysicalKey {
  std::uint16_t set1 = 0;
  KeyModifiers modifiers{};
  std::uint8_t alt_keypad_code = 0;  // with set1 0: the code typed with Alt and the keypad

  static constexpr PhysicalKey AltKeypad(std::uint8_t code) { return {0, {.alt = true}, code}; }
  friend constexpr bool operator==(PhysicalKey, PhysicalKey) = default;
};

// The word stored for Ctrl-Break.
inline constexpr KeyWord kCtrlBreakWord{0, 0};

// The keyboard buffer and the services that read it. Keys are stored as an enhanced keyboard's
// services store them (grey keys with character E0h).
class Keyboard {
 public:
  static constexpr std::size_t kBufferCapacity = 15;  // the services' buffer holds 15 keys

  Keyboard(std::uint8_t model_byte, bool enhanced_keyboard)
      : model_byte_(model_byte), enhanced_keyboard_(enhanced_keyboard) {}

  // What the machine reports: the model byte and the keyboard type bit (an enhanced keyboard).
  std::uint8_t model_byte() const { return model_byte_; }
  bool enhanced_keyboard() const { return enhanced_keyboard_; }

  // A key is pressed: the word the keyboard services store for it, in the US layout, goes into
  // the buffer. False when it stores none (a modifier alone, Print Screen, Pause) or the buffer
  // is full. Pause (without Ctrl, which makes it Break) pauses the machine, as the PC's
  // keyboard routine does: it stands still until the next key, which is used up by going on.
  bool Press(PhysicalKey key);
  // Whether Pause has stopped the machine; whoever runs it holds it still meanwhile.
  bool paused() const { return paused_; }
  // Times Print Screen was pressed without Ctrl or Alt. On the PC that runs the print-screen
  // service and stores no word, so the program never sees it; a host may answer it.
  std::uint64_t print_screen_presses() const { return print_screen_presses_; }
  // A key word arrives; a full buffer drops it, as the keyboard services do.
  bool Push(KeyWord key);

  // Check for a key without removing it, in the standard or the enhanced form of the service.
  // The standard form never shows keys only an enhanced keyboard makes and shows grey keys as
  // their plain counterparts; keys it cannot show are removed as it passes them.
  std::optional<KeyWord> Peek(bool enhanced_service);
  // Remove and return the next key (check with Peek first).
  std::optional<KeyWord> Read(bool enhanced_service);
  void Flush() { buffer_.clear(); }
  std::size_t pending() const { return buffer_.size(); }

  // The program polls for a key in a loop and does nothing else: only a key can move it on.
  // Told by the program's key poll when it finds nothing; over when a key arrives. Whoever
  // stands at the keyboard hears of each new wait through `on_wait` (before the poll returns).
  void NoteWaitingForKey() {
    if (waiting_for_key_) return;
    waiting_for_key_ = true;
    if (on_wait_) on_wait_();
  }
  bool waiting_for_key() const { return waiting_for_key_; }
  void OnWaitForKey(std::function<void()> on_wait) { on_wait_ = std::move(on_wait); }

 private:
  std::uint8_t model_byte_;
  bool enhanced_keyboard_;
  std::deque<KeyWord> buffer_;
  bool waiting_for_key_ = false;
  bool paused_ = false;
  std::function<void()> on_wait_;
  std::uint64_t print_screen_presses_ = 0;
};

}  // namespace fade
