#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "sound/sound_sink.h"

namespace fade {

// The run's sound written to a WAV file as it is made. The header's sizes are written for the
// longest file at first and set to the real ones when the file is closed; a file that cannot
// be sought (a pipe) keeps them, which readers of a stream take as "until the end".
class WavFile final : public SoundSink {
 public:
  // Creates or empties the file; nothing, with the reason in `error`, when it cannot be written.
  static std::unique_ptr<WavFile> Create(const std::string& path, std::string& error);
  // Closes the file if Close was not called, fixing up the sizes.
  ~WavFile() override;
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  void OnSamples(std::span<const std::int16_t> samples) override;

  // Sets the header's sizes and closes the file. False, with the reason in `error`, when any
  // write failed or the sound outgrew the format; what was written stays.
  bool Close(std::string& error);

  std::uint64_t samples_written() const { return samples_; }

 private:
  explicit WavFile(std::FILE* file) : file_(file) {}

  std::FILE* file_;
  std::uint64_t samples_ = 0;
  int write_error_ = 0;  // errno of the first failed write
  bool cut_short_ = false;
};

}  // namespace fade
