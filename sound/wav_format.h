#pragma once

#include <array>
#include <cstdint>

namespace fade {

// A RIFF WAVE file of 16-bit mono PCM at the sound's rate: a 44-byte header, then the samples
// little-endian.
inline constexpr std::size_t kWavHeaderBytes = 44;
// Where the header keeps the two sizes that are known only at the end.
inline constexpr std::size_t kWavRiffSizeOffset = 4;
inline constexpr std::size_t kWavDataSizeOffset = 40;
// The most samples a file can hold: its sizes are 32-bit.
inline constexpr std::uint64_t kWavMaxSamples = (0xFFFF'FFFFull - (kWavHeaderBytes - 8)) / 2;

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint64_t samples);

// A 32-bit size as the header stores it.
std::array<std::uint8_t, 4> LittleEndian32(std::uint32_t value);

}  // namespace fade
