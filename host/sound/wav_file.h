#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "host/system/exit_actions.h"
#include "sound/sound_sink.h"

namespace fade {

// The run's sound written to a WAV file as it is made, each piece straight to the file (no
// buffer of its own, so the file always holds what was handed over). The header's sizes are
// written for the longest file at first and set to the real ones when the file is closed, also
// after a failed write: they then count what did reach the file. A file that cannot be sought
// (a pipe) keeps them, which readers of a stream take as "until the end".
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

  std::uint64_t samples_written() const { return data_bytes_ / 2; }

 private:
  explicit WavFile(int fd);
  void Write(const std::uint8_t* bytes, std::size_t length);
  // Sets the header's sizes to the whole samples in the file; false when that fails.
  // Async-signal-safe: a way out that skips the normal end finishes the file through it.
  bool SetSizes();

  int fd_;
  std::atomic<std::uint64_t> data_bytes_{0};  // sample bytes in the file, after the header
  std::optional<ExitActionRegistration> finish_on_exit_;
  int write_error_ = 0;  // errno of the first failed write
  bool cut_short_ = false;
};

}  // namespace fade
