// Reads a WAV file the program wrote and prints what a listener would note: its length and
// each tone, as "tone FIRST_SAMPLE END_SAMPLE FREQUENCY_HZ". Exits 1 when the file is not
// 48 kHz mono 16-bit PCM with consistent sizes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound_analysis.h"

namespace {

// Reads four bytes as a little-endian value. The top byte is widened before its shift, so a byte
// of 128 or more never reaches the sign bit of an int.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

int Fail(const char* why) {
  std::fprintf(stderr, "wav_probe: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: wav_probe FILE THRESHOLD");
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  // 44 bytes is the only header layout accepted: the 12-byte RIFF header, a 24-byte fmt chunk,
  // then the 8-byte data chunk header with samples right after it.
  if (b.size() < 44) return Fail("shorter than a header");
  if (std::memcmp(&b[0], "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0 ||
      std::memcmp(&b[12], "fmt ", 4) != 0 || std::memcmp(&b[36], "data", 4) != 0) {
    return Fail("not a RIFF WAVE file with one format and one data chunk");
  }
  // Requires a 16-byte fmt body: tag 1, one channel, 48000 Hz, byte rate 48000 × 2 = 96000, 2-byte
  // frames and 16 bits.
  if (U32(b, 16) != 16 || U16(b, 20) != 1 || U16(b, 22) != 1 || U32(b, 24) != 48'000 ||
      U32(b, 28) != 96'000 || U16(b, 32) != 2 || U16(b, 34) != 16) {
    return Fail("not 48 kHz mono 16-bit PCM");
  }
  // For example, 4800 samples give a data size of 9600, a file of 9644 bytes and a RIFF size of
  // 9636.
  if (U32(b, 40) != b.size() - 44 || U32(b, 4) != b.size() - 8) {
    return Fail("the sizes in the header do not match the file");
  }
  std::vector<std::int16_t> samples((b.size() - 44) / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Each little-endian word is reinterpreted as a signed sample.
    samples[i] = static_cast<std::int16_t>(U16(b, 44 + 2 * i));
  }
  std::printf("samples %zu\n", samples.size());
  std::printf("last %d\n", samples.empty() ? 0 : samples.back());
  const int threshold = std::stoi(argv[2]);
  for (const fade::testing::Burst& burst : fade::testing::FindBursts(samples, threshold, 16)) {
    // The pitch is measured 50 samples in from each edge of the burst.
    const double hz = fade::testing::ToneFrequencyHz(samples, burst.first + 50, burst.end - 50);
    std::printf("tone %zu %zu %.4f\n", burst.first, burst.end, hz);
  }
  return 0;
}
