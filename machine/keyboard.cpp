#include "machine/keyboard.h"

#include "machine/pc_keyboard.h"

namespace fade {
namespace {

// Scan codes above this exist only on enhanced keyboards (F11, F12 and their combinations,
// Alt and Ctrl with the cursor keys, and so on).
constexpr std::uint8_t kLastStandardScan = 0x84;
constexpr std::uint8_t kGreyKeyCharacter = 0xE0;
constexpr std::uint8_t kEnhancedOnlyCharacter = 0xF0;

// The standard service's view of a stored word, or nothing when it hides the word.
std::optional<KeyWord> AsStandardKey(KeyWord key) {
  if (key.character == kEnhancedOnlyCharacter || key.scan > kLastStandardScan) return std::nullopt;
  if (key.character == kGreyKeyCharacter && key.scan != 0) return KeyWord{0, key.scan};
  return key;
}

}  // namespace

bool Keyboard::Press(PhysicalKey key) {
  if (paused_) {
    paused_ = false;
    return false;
  }
  if (key.set1 == kPauseSet1 && !key.modifiers.ctrl) {
    paused_ = true;
    return false;
  }
  if (key.set1 == kPrintScreenSet1 && !key.modifiers.ctrl && !key.modifiers.alt) {
    ++print_screen_presses_;
  }
  const std::optional<KeyWord> word = StoredWord(key);
  return word && Push(*word);
}

bool Keyboard::Push(KeyWord key) {
  waiting_for_key_ = false;
  if (buffer_.size() >= kBufferCapacity) return false;
  buffer_.push_back(key);
  return true;
}

std::optional<KeyWord> Keyboard::Peek(bool enhanced_service) {
  while (!buffer_.empty()) {
    if (enhanced_service) return buffer_.front();
    if (auto key = AsStandardKey(buffer_.front())) return key;
    buffer_.pop_front();
  }
  return std::nullopt;
}

std::optional<KeyWord> Keyboard::Read(bool enhanced_service) {
  auto key = Peek(enhanced_service);
  if (key) buffer_.pop_front();
  return key;
}

}  // namespace fade
