#include "console/input.h"

#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>

#include "console/run_time_error.h"
#include "console/work.h"

namespace fade {
namespace {

// Extended scan codes the key poll passes on; every other extended key is dropped.
struct ScanRange {
  std::uint8_t first;
  std::uint8_t last;
};
constexpr std::array<ScanRange, 9> kRecognisedScanCodes = {{
    {0x03, 0x03},  // Ctrl-2
    {0x0F, 0x19},  // Shift-Tab, Alt with Q to P
    {0x1E, 0x26},  // Alt with A to L
    {0x2C, 0x32},  // Alt with Z to M
    {0x3B, 0x44},  // F1 to F10
    {0x47, 0x49},  // Home, Up, PgUp
    {0x4B, 0x4B},  // Left
    {0x4D, 0x4D},  // Right
    {0x4F, 0x8C},  // End to Del, shifted function keys, Ctrl keys, Alt digits, F11, F12
}};

constexpr std::uint8_t kDroppedCharacter = 253;
constexpr std::uint8_t kGreyKeyCharacter = 0xE0;
constexpr std::uint8_t kEnhancedOnlyCharacter = 0xF0;

bool IsRecognised(std::uint8_t scan) {
  for (const ScanRange& r : kRecognisedScanCodes) {
    if (scan >= r.first && scan <= r.last) return true;
  }
  return false;
}

// The generator: a linear congruential step modulo 2^24.
constexpr std::uint32_t kRandomMultiplier = 0xFD43FD;
constexpr std::uint32_t kRandomIncrement = 0xC39EC3;
constexpr std::uint32_t kRandomMask = 0xFFFFFF;
constexpr float kRandomScale = 1.0f / 16'777'216.0f;

}  // namespace

std::string TranslateKey(KeyWord key, bool enhanced) {
  const bool extended =
      key.character == 0 ||
      (enhanced && (key.character == kGreyKeyCharacter || key.character == kEnhancedOnlyCharacter));
  if (extended) {
    if (!IsRecognised(key.scan)) return {};
    return std::string{'\0', static_cast<char>(key.scan)};
  }
  if (key.character == kDroppedCharacter) return {};
  return std::string(1, static_cast<char>(key.character));
}

std::string Input::PollKey() {
  DoWork(machine_, Work::kPollKey);
  if (lifecycle_.input_redirected()) {
    const auto byte = machine_.dos.ReadStandardInput();
    if (!byte) EndProgram();
    return std::string(1, static_cast<char>(*byte));
  }
  const bool enhanced = lifecycle_.enhanced_keyboard();
  Keyboard& keyboard = machine_.keyboard;
  std::optional<KeyWord> key = keyboard.Read(enhanced);
  while (key && *key == kCtrlBreakWord) key = keyboard.Read(enhanced);
  std::string result = key ? TranslateKey(*key, enhanced) : std::string{};
  if (result.empty()) PassEmptyPolls();
  return result;
}

void Input::PassEmptyPolls() {
  if (machine_.keyboard.pending() > 0) return;
  machine_.keyboard.NoteWaitingForKey();
  const Duration poll = machine_.costs.Of(Work::kPollKey);
  const std::uint64_t polls = machine_.clock.ChargesBeforeNextEvent(poll);
  if (polls > 0) DoWork(machine_, Work::kPollKey, polls);
}

float Input::TimerSeconds() {
  const TimeOfDay t = machine_.dos.GetTime();
  const std::uint32_t hundredths =
      ((60u * t.hour + t.minute) * 60u + t.second) * 100u + t.hundredth;
  return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

void Input::Randomize(double seed) {
  // The double's bytes (by copy: the web build's standard library has no std::bit_cast).
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  const auto w1 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
  const auto w2 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFF);
  random_state_ = (random_state_ & 0xFF) | ((w1 ^ w2) << 8);
}

float Input::RandomFraction() {
  random_state_ = (random_state_ * kRandomMultiplier + kRandomIncrement) & kRandomMask;
  return static_cast<float>(random_state_) * kRandomScale;
}

double FloorToInt(double x) {
  return std::floor(x);
}

}  // namespace fade
