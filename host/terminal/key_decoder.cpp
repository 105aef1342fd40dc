#include "host/terminal/key_decoder.h"

#include <array>
#include <optional>
#include <string_view>

#include "host/terminal/key_words.h"
#include "machine/code_page_437.h"
#include "machine/pc_keyboard.h"

namespace fade {
namespace {

constexpr char kEsc = 0x1B;

// Keys whose sequence ends in a letter: ESC [ letter, ESC O letter, or with modifiers
// ESC [ 1 ; m letter (xterm and its many followers).
struct FinalKey {
  char final;
  NamedKey key;
};
constexpr std::array<FinalKey, 10> kFinalKeys = {{
    {'A', NamedKey::kUp},
    {'B', NamedKey::kDown},
    {'C', NamedKey::kRight},
    {'D', NamedKey::kLeft},
    {'H', NamedKey::kHome},
    {'F', NamedKey::kEnd},
    {'P', NamedKey::kF1},
    {'Q', NamedKey::kF2},
    {'R', NamedKey::kF3},
    {'S', NamedKey::kF4},
}};

// Keys sent as ESC [ n ~ or ESC [ n ; m ~ (VT220 style; 1/4 and 7/8 are Home/End in
// different terminals).
struct NumberKey {
  int number;
  NamedKey key;
};
constexpr std::array<NumberKey, 20> kTildeKeys = {{
    {1, NamedKey::kHome},   {2, NamedKey::kInsert},   {3, NamedKey::kDelete}, {4, NamedKey::kEnd},
    {5, NamedKey::kPageUp}, {6, NamedKey::kPageDown}, {7, NamedKey::kHome},   {8, NamedKey::kEnd},
    {11, NamedKey::kF1},    {12, NamedKey::kF2},      {13, NamedKey::kF3},    {14, NamedKey::kF4},
    {15, NamedKey::kF5},    {17, NamedKey::kF6},      {18, NamedKey::kF7},    {19, NamedKey::kF8},
    {20, NamedKey::kF9},    {21, NamedKey::kF10},     {23, NamedKey::kF11},   {24, NamedKey::kF12},
}};

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
constexpr std::array<NamedKey, 5> kLinuxConsoleFunctionKeys = {
    NamedKey::kF1, NamedKey::kF2, NamedKey::kF3, NamedKey::kF4, NamedKey::kF5};

// Print Screen and Pause as terminals that speak the kitty keyboard protocol send them:
// ESC [ 57361 u and ESC [ 57362 u.
constexpr int kKittyPrintScreen = 57361;
constexpr int kKittyPause = 57362;

// Shift-Tab: ESC [ Z.
constexpr char kBackTabFinal = 'Z';

// A sequence longer than this is not a key: it is dropped rather than waited for.
constexpr std::size_t kLongestSequence = 32;

// The outcome of reading from the start of the pending bytes.
struct Step {
  bool complete = false;   // false: more bytes are needed
  std::size_t length = 0;  // bytes used when complete
  std::optional<PhysicalKey> key;
};

constexpr Step NeedMore() {
  return Step{};
}
Step Done(std::size_t length, std::optional<PhysicalKey> key = std::nullopt) {
  return Step{true, length, key};
}

// The xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
KeyModifiers ModifiersOf(int parameter, bool alt_prefix) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return KeyModifiers{.shift = (bits & 1) != 0,
                      .ctrl = (bits & 4) != 0,
                      .alt = alt_prefix || (bits & 2) || (bits & 8)};
}

std::optional<NamedKey> FinalLetterKey(char final) {
  for (const FinalKey& entry : kFinalKeys) {
    if (entry.final == final) return entry.key;
  }
  return std::nullopt;
}

std::optional<NamedKey> TildeKey(int number) {
  for (const NumberKey& entry : kTildeKeys) {
    if (entry.number == number) return entry.key;
  }
  return std::nullopt;
}

// Up to two numeric parameters "a;b"; nothing when the parameters are of another kind.
struct Parameters {
  std::array<int, 2> values{-1, -1};  // -1: absent
};
std::optional<Parameters> ReadParameters(std::string_view text) {
  Parameters parameters;
  std::size_t index = 0;
  for (const char c : text) {
    if (c == ';') {
      if (++index >= parameters.values.size()) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      int& value = parameters.values[index];
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 65535) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return parameters;
}

std::optional<PhysicalKey> CsiKey(std::string_view parameter_text, char final, bool alt_prefix) {
  const auto parameters = ReadParameters(parameter_text);
  if (!parameters) return std::nullopt;
  const int first = parameters->values[0];
  const KeyModifiers modifiers = ModifiersOf(parameters->values[1], alt_prefix);
  // The kitty keyboard protocol's code for Print Screen, which few terminals pass on.
  if (final == 'u' && first == kKittyPrintScreen) return PhysicalKey{kPrintScreenSet1, modifiers};
  if (final == 'u' && first == kKittyPause) return PhysicalKey{kPauseSet1, modifiers};
  if (final == '~') {
    const auto key = TildeKey(first);
    if (!key) return std::nullopt;
    return KeyOf(*key, modifiers);
  }
  if (first > 1) return std::nullopt;
  if (final == kBackTabFinal) {
    KeyModifiers shifted = modifiers;
    shifted.shift = true;
    return KeyOf(NamedKey::kTab, shifted);
  }
  const auto key = FinalLetterKey(final);
  if (!key) return std::nullopt;
  return KeyOf(*key, modifiers);
}

// An introducer (ESC [ or ESC O) with nothing after it once the timeout has passed: the user
// typed Alt with [ or O, or Esc before them.
Step LoneIntroducer(std::string_view bytes, std::size_t start, bool alt_prefix) {
  if (alt_prefix) return Done(start - 1, KeyOf(NamedKey::kEscape, {.alt = true}));
  return Done(start, AltKeyOfCharacter(static_cast<std::uint8_t>(bytes[start - 1])));
}

// ESC [ ... from `start`, the first byte after the '['.
Step ParseCsi(std::string_view bytes, std::size_t start, bool alt_prefix, bool final) {
  if (start >= bytes.size()) return final ? LoneIntroducer(bytes, start, alt_prefix) : NeedMore();
  if (bytes[start] == '[') {
    if (start + 1 >= bytes.size()) return final ? Done(bytes.size()) : NeedMore();
    const char letter = bytes[start + 1];
    const auto index = static_cast<std::size_t>(letter - 'A');
    if (letter >= 'A' && index < kLinuxConsoleFunctionKeys.size()) {
      return Done(start + 2, KeyOf(kLinuxConsoleFunctionKeys[index], {.alt = alt_prefix}));
    }
    return Done(start + 2);
  }
  std::size_t i = start;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;  // parameters
  const std::size_t parameters_end = i;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) ++i;  // intermediates
  if (i >= bytes.size()) {
    if (final || bytes.size() > kLongestSequence) return Done(bytes.size());
    return NeedMore();
  }
  const char last = bytes[i];
  if (last < 0x40 || last > 0x7E) return Done(i);  // broken off: drop what came so far
  if (parameters_end != i) return Done(i + 1);     // intermediates: no key of ours
  return Done(i + 1, CsiKey(bytes.substr(start, parameters_end - start), last, alt_prefix));
}

// ESC O letter, or ESC O m letter (an older form with the modifier in between).
Step ParseSs3(std::string_view bytes, std::size_t start, bool alt_prefix, bool final) {
  if (start >= bytes.size()) return final ? LoneIntroducer(bytes, start, alt_prefix) : NeedMore();
  std::size_t i = start;
  int modifier = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - start < 4) {
    modifier = modifier * 10 + (bytes[i] - '0');
    ++i;
  }
  if (i >= bytes.size()) return final ? Done(bytes.size()) : NeedMore();
  const char last = bytes[i];
  if (last < 0x40 || last > 0x7E) return Done(i);
  const auto key = FinalLetterKey(last);
  if (!key) return Done(i + 1);
  return Done(i + 1, KeyOf(*key, ModifiersOf(modifier, alt_prefix)));
}

// The PC character whose glyph is this Unicode character, for the glyphs outside ASCII.
std::optional<std::uint8_t> CodeOfGlyph(char32_t glyph) {
  if (glyph < 0x80) return std::nullopt;
  for (std::size_t code = 0; code < kCodePage437.size(); ++code) {
    if (kCodePage437[code] == glyph) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

Step ParseUtf8(std::string_view bytes, bool final) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t continuation = 0;
  char32_t glyph = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation = 1;
    glyph = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuation = 2;
    glyph = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuation = 3;
    glyph = lead & 0x07;
  } else {
    return Done(1);  // not the start of a character
  }
  for (std::size_t i = 1; i <= continuation; ++i) {
    if (i >= bytes.size()) return final ? Done(bytes.size()) : NeedMore();
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    if ((byte & 0xC0) != 0x80) return Done(i);  // broken off: drop it, read on from here
    glyph = (glyph << 6) | (byte & 0x3F);
  }
  // The PC stores a character typed by its code (Alt with the keypad) with scan code 0.
  const auto code = CodeOfGlyph(glyph);
  if (!code) return Done(continuation + 1);
  return Done(continuation + 1, PhysicalKey::AltKeypad(*code));
}

Step ParseOne(std::string_view bytes, bool final) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first != kEsc) {
    if (first < 0x80) return Done(1, KeyOfCharacter(first));
    return ParseUtf8(bytes, final);
  }
  if (bytes.size() == 1) return final ? Done(1, KeyOf(NamedKey::kEscape, {})) : NeedMore();
  const char second = bytes[1];
  if (second == '[') return ParseCsi(bytes, 2, false, final);
  if (second == 'O') return ParseSs3(bytes, 2, false, final);
  if (second == kEsc) {
    // Alt-Esc, or Alt with a key that sends a sequence of its own.
    if (bytes.size() == 2)
      return final ? Done(2, KeyOf(NamedKey::kEscape, {.alt = true})) : NeedMore();
    if (bytes[2] == '[') return ParseCsi(bytes, 3, true, final);
    if (bytes[2] == 'O') return ParseSs3(bytes, 3, true, final);
    return Done(2, KeyOf(NamedKey::kEscape, {.alt = true}));
  }
  const auto next = static_cast<std::uint8_t>(second);
  if (next < 0x80) return Done(2, AltKeyOfCharacter(next));
  return Done(1, KeyOf(NamedKey::kEscape, {}));  // Esc, then a character of its own
}

}  // namespace

void KeyDecoder::Feed(std::span<const std::uint8_t> bytes, std::chrono::nanoseconds now,
                      std::vector<PhysicalKey>& keys) {
  if (bytes.empty()) return;
  // An Esc left waiting past the timeout was the Esc key, whatever comes now.
  Expire(now, keys);
  pending_.append(bytes.begin(), bytes.end());
  last_byte_at_ = now;
  Decode(false, keys);
}

void KeyDecoder::Expire(std::chrono::nanoseconds now, std::vector<PhysicalKey>& keys) {
  if (pending_.empty() || now - last_byte_at_ < kLoneEscTimeout) return;
  Decode(true, keys);
}

void KeyDecoder::Decode(bool final, std::vector<PhysicalKey>& keys) {
  std::size_t position = 0;
  while (position < pending_.size()) {
    const Step step = ParseOne(std::string_view(pending_).substr(position), final);
    if (!step.complete) break;
    if (step.key) keys.push_back(*step.key);
    position += step.length;
  }
  pending_.erase(0, position);
}

}  // namespace fade
