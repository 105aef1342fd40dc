/*
 * Builds the 44-byte header of a mono 16-bit PCM WAVE file at the sample clock's rate, writing
 * both sizes little-endian from a sample count capped at kWavMaxSamples.
 */
#include "sound/wav_format.h"

#include <algorithm>
#include <cstring>

#include "sound/sample_clock.h"

namespace fade {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;

// Copies exactly four bytes, so the tag's terminating zero is never written.
void Put(std::uint8_t* at, const char* tag) {
  std::memcpy(at, tag, 4);
}
void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t value) {
  const auto bytes = LittleEndian32(value);
  std::copy(bytes.begin(), bytes.end(), at);
}

}  // namespace

std::array<std::uint8_t, 4> LittleEndian32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint64_t samples) {
  // The cap keeps the byte count in 32 bits: twice kWavMaxSamples plus the 36 header bytes after
  // the RIFF size still fits in 0xFFFFFFFF.
  const auto data_bytes = static_cast<std::uint32_t>(std::min(samples, kWavMaxSamples) * 2);
  std::array<std::uint8_t, kWavHeaderBytes> h{};
  Put(&h[0], "RIFF");
  // The RIFF size counts everything after its own tag and size: 1000 samples give 2000 data bytes
  // plus 36, so 2036.
  Put32(&h[kWavRiffSizeOffset], data_bytes + (kWavHeaderBytes - 8));
  Put(&h[8], "WAVE");
  Put(&h[12], "fmt ");
  // 16 is the length of the PCM fmt chunk's body.
  Put32(&h[16], 16);
  Put16(&h[20], kPcmFormat);
  Put16(&h[22], kChannels);
  Put32(&h[24], static_cast<std::uint32_t>(kSampleRateHz));
  // Bytes per second: the sample rate times 2 bytes per mono frame.
  Put32(&h[28], static_cast<std::uint32_t>(kSampleRateHz * kBytesPerFrame));
  Put16(&h[32], kBytesPerFrame);
  Put16(&h[34], kBitsPerSample);
  Put(&h[36], "data");
  Put32(&h[kWavDataSizeOffset], data_bytes);
  return h;
}

}  // namespace fade
