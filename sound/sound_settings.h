#pragma once

#include <cstdint>

namespace fade {

// Loudness in percent of the loudest clean level.
inline constexpr int kDefaultVolumePercent = 40;
inline constexpr int kMaxVolumePercent = 100;

// The square wave's amplitude at full volume: a band-limited square wave peaks up to 4/pi of
// it (a high tone keeps little more than its fundamental), which stays within 16 bits.
inline constexpr std::int32_t kFullVolumeAmplitude = 25'000;

// How the speaker's sound is shaped on its way out. The same for the sound card and a file.
struct SoundSettings {
  int volume_percent = kDefaultVolumePercent;
  bool speaker_filter = false;  // the narrow band of a small PC speaker

  std::int32_t amplitude() const {
    return kFullVolumeAmplitude * volume_percent / kMaxVolumePercent;
  }
};

}  // namespace fade
