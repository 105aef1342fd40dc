#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "machine/pc_keyboard.h"

namespace fade {
namespace {

using std::chrono::milliseconds;

struct DecodeCase {
  const char* name;
  std::vector<std::string> reads;  // arriving 1 ms apart
  std::vector<KeyWord> keys;       // after the reads and the lone-Esc timeout
};

// The words the keyboard stores for the keys pressed.
std::vector<KeyWord> Stored(const std::vector<PhysicalKey>& keys) {
  std::vector<KeyWord> words;
  for (const PhysicalKey key : keys) {
    if (const auto word = StoredWord(key)) words.push_back(*word);
  }
  return words;
}

std::vector<KeyWord> Decode(const std::vector<std::string>& reads) {
  KeyDecoder decoder;
  std::vector<PhysicalKey> keys;
  milliseconds now{0};
  for (const std::string& read : reads) {
    decoder.Feed(std::span(reinterpret_cast<const std::uint8_t*>(read.data()), read.size()), now,
                 keys);
    now += milliseconds(1);
  }
  decoder.Expire(now + KeyDecoder::kLoneEscTimeout, keys);
  EXPECT_FALSE(decoder.waiting());
  return Stored(keys);
}

std::string Keys(const std::vector<KeyWord>& keys) {
  std::string text;
  char word[8];
  for (const KeyWord key : keys) {
    std::snprintf(word, sizeof word, "%02X%02X ", key.scan, key.character);
    text += word;
  }
  return text;
}

// Key words as the keyboard services return them: scan code high, character low.
KeyWord W(std::uint16_t word) {
  return KeyWord{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

TEST(KeyDecoderTest, BytesFromTheTerminalBecomeTheStoredKeyWords) {
  const std::vector<DecodeCase> cases = {
      // Characters and control codes.
      {"a", {"a"}, {W(0x1E61)}},
      {"Shift-a", {"A"}, {W(0x1E41)}},
      {"Shift-1", {"!"}, {W(0x0221)}},
      {"space", {" "}, {W(0x3920)}},
      {"tilde", {"~"}, {W(0x297E)}},
      {"Enter", {"\r"}, {W(0x1C0D)}},
      {"Backspace as DEL", {"\x7f"}, {W(0x0E08)}},
      {"Backspace as BS", {"\b"}, {W(0x0E08)}},
      {"Tab", {"\t"}, {W(0x0F09)}},
      {"Ctrl-C is a key", {"\x03"}, {W(0x2E03)}},
      {"Ctrl-Z is a key", {"\x1a"}, {W(0x2C1A)}},
      {"Ctrl-J", {"\n"}, {W(0x240A)}},
      {"Ctrl-2", {std::string(1, '\0')}, {W(0x0300)}},
      {"Ctrl-backslash", {"\x1c"}, {W(0x2B1C)}},
      {"several in one read", {"ab\x1b[Bc"}, {W(0x1E61), W(0x3062), W(0x50E0), W(0x2E63)}},
      // Cursor and editing keys: the grey keys, E0h as the character.
      {"Up", {"\x1b[A"}, {W(0x48E0)}},
      {"Up, application mode", {"\x1bOA"}, {W(0x48E0)}},
      {"Left", {"\x1b[D"}, {W(0x4BE0)}},
      {"Home", {"\x1b[H"}, {W(0x47E0)}},
      {"Home, VT220", {"\x1b[1~"}, {W(0x47E0)}},
      {"End, rxvt", {"\x1b[8~"}, {W(0x4FE0)}},
      {"Insert", {"\x1b[2~"}, {W(0x52E0)}},
      {"Delete", {"\x1b[3~"}, {W(0x53E0)}},
      {"Page Up", {"\x1b[5~"}, {W(0x49E0)}},
      {"Shift-Up", {"\x1b[1;2A"}, {W(0x48E0)}},
      {"Ctrl-Up", {"\x1b[1;5A"}, {W(0x8DE0)}},
      {"Alt-Left", {"\x1b[1;3D"}, {W(0x9B00)}},
      {"Ctrl-Alt-Left: Alt wins", {"\x1b[1;7D"}, {W(0x9B00)}},
      {"Ctrl-Delete", {"\x1b[3;5~"}, {W(0x93E0)}},
      {"Alt-Up as an Esc prefix", {"\x1b\x1b[A"}, {W(0x9800)}},
      {"Shift-Tab", {"\x1b[Z"}, {W(0x0F00)}},
      // Function keys, the forms of several terminals, with modifiers.
      {"F1", {"\x1bOP"}, {W(0x3B00)}},
      {"F1, VT220", {"\x1b[11~"}, {W(0x3B00)}},
      {"F1, Linux console", {"\x1b[[A"}, {W(0x3B00)}},
      {"F5, Linux console", {"\x1b[[E"}, {W(0x3F00)}},
      {"Shift-F1", {"\x1b[1;2P"}, {W(0x5400)}},
      {"Shift-F1, old form", {"\x1bO2P"}, {W(0x5400)}},
      {"F5", {"\x1b[15~"}, {W(0x3F00)}},
      {"F10", {"\x1b[21~"}, {W(0x4400)}},
      {"Alt-F11", {"\x1b[23;3~"}, {W(0x8B00)}},
      {"Ctrl-F12", {"\x1b[24;5~"}, {W(0x8A00)}},
      // Alt as an Esc prefix.
      {"Alt-x", {"\x1bx"}, {W(0x2D00)}},
      {"Alt-Shift-x", {"\x1bX"}, {W(0x2D00)}},
      {"Alt-1",
       {"\x1b"
        "1"},
       {W(0x7800)}},
      {"Alt-=", {"\x1b="}, {W(0x8300)}},
      {"Alt-Enter", {"\x1b\r"}, {W(0x1C00)}},
      {"Alt-Backspace", {"\x1b\x7f"}, {W(0x0E00)}},
      {"Alt-Ctrl-a", {"\x1b\x01"}, {W(0x1E00)}},
      {"Alt-Esc", {"\x1b\x1b"}, {W(0x0100)}},
      {"Alt-[ (nothing after the introducer)", {"\x1b["}, {W(0x1A00)}},
      {"Alt-O", {"\x1bO"}, {W(0x1800)}},
      {"lone Esc", {"\x1b"}, {W(0x011B)}},
      // UTF-8: the PC character with that glyph, as typed by its code (scan code 0).
      {"e acute", {"\xc3\xa9"}, {W(0x0082)}},
      {"smiling face", {"\xe2\x98\xba"}, {W(0x0001)}},
      {"full block", {"\xe2\x96\x88"}, {W(0x00DB)}},
      {"no such glyph", {"\xe2\x82\xac"}, {}},
      {"a stray byte",
       {"\xff"
        "a"},
       {W(0x1E61)}},
      {"a character broken off",
       {"\xc3"
        "a"},
       {W(0x1E61)}},
      {"Esc before a non-ASCII character", {"\x1b\xc3\xa9"}, {W(0x011B), W(0x0082)}},
      // Split reads complete the sequence.
      {"Up split", {"\x1b", "[", "A"}, {W(0x48E0)}},
      {"Ctrl-Up split", {"\x1b[1;", "5A"}, {W(0x8DE0)}},
      {"e acute split", {"\xc3", "\xa9"}, {W(0x0082)}},
      // Sequences of no key are dropped whole, and the next key still comes.
      {"unknown sequence", {"\x1b[200~b"}, {W(0x3062)}},
      {"private sequence", {"\x1b[?1;2cb"}, {W(0x3062)}},
      {"sequence broken off", {"\x1b[1\x03"}, {W(0x2E03)}},
      {"endless sequence", {"\x1b[" + std::string(40, '1'), "b"}, {W(0x3062)}},
      {"unfinished sequence at the timeout", {"\x1b[1;5"}, {}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Keys(Decode(c.reads)), Keys(c.keys));
  }
}

TEST(KeyDecoderTest, EscAloneIsTheEscKeyOnlyOnceTheTimeoutHasPassed) {
  const std::uint8_t esc[] = {0x1B};
  const std::uint8_t rest[] = {'[', 'A'};
  const std::uint8_t x[] = {'x'};
  std::vector<PhysicalKey> keys;

  KeyDecoder decoder;
  decoder.Feed(esc, milliseconds(0), keys);
  decoder.Expire(milliseconds(49), keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.waiting());
  decoder.Expire(milliseconds(50), keys);
  EXPECT_EQ(Keys(Stored(keys)), Keys({W(0x011B)}));

  // The rest of a sequence within the timeout completes it.
  keys.clear();
  decoder.Feed(esc, milliseconds(100), keys);
  decoder.Expire(milliseconds(130), keys);
  decoder.Feed(rest, milliseconds(140), keys);
  EXPECT_EQ(Keys(Stored(keys)), Keys({W(0x48E0)}));

  // A key typed after the timeout, before anything looked: Esc, then the key, not Alt-x.
  keys.clear();
  decoder.Feed(esc, milliseconds(200), keys);
  decoder.Feed(x, milliseconds(260), keys);
  EXPECT_EQ(Keys(Stored(keys)), Keys({W(0x011B), W(0x2D78)}));
}

}  // namespace
}  // namespace fade
