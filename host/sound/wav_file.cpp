#include "host/sound/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "sound/wav_format.h"

namespace fade {

std::unique_ptr<WavFile> WavFile::Create(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no file name";
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  // Sample data is binary: it never goes raw to a terminal.
  if (::isatty(fd)) {
    ::close(fd);
    error = "it is a terminal";
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  auto wav = std::unique_ptr<WavFile>(new WavFile(file));
  const auto header = WavHeader(kWavMaxSamples);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size() ||
      std::fflush(file) != 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  return wav;
}

WavFile::~WavFile() {
  std::string ignored;
  Close(ignored);
}

void WavFile::OnSamples(std::span<const std::int16_t> samples) {
  if (!file_ || write_error_ != 0) return;
  const std::uint64_t room = kWavMaxSamples - samples_;
  if (samples.size() > room) {
    cut_short_ = true;
    samples = samples.first(static_cast<std::size_t>(room));
  }
  std::array<std::uint8_t, 2 * 1024> bytes;
  while (!samples.empty()) {
    const std::size_t n = std::min(samples.size(), bytes.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
      const auto value = static_cast<std::uint16_t>(samples[i]);
      bytes[2 * i] = static_cast<std::uint8_t>(value);
      bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    if (std::fwrite(bytes.data(), 2, n, file_) != n) {
      write_error_ = errno != 0 ? errno : EIO;
      return;
    }
    samples_ += n;
    samples = samples.subspan(n);
  }
}

bool WavFile::Close(std::string& error) {
  if (!file_) return true;
  std::FILE* file = file_;
  file_ = nullptr;
  if (write_error_ == 0 && std::fflush(file) != 0) write_error_ = errno;
  // A stream that cannot be sought keeps its open-ended sizes.
  if (write_error_ == 0 && std::fseek(file, 0, SEEK_SET) == 0) {
    const auto header = WavHeader(samples_);
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) write_error_ = errno;
  }
  if (std::fclose(file) != 0 && write_error_ == 0) write_error_ = errno;
  if (write_error_ != 0) {
    error = std::strerror(write_error_);
    return false;
  }
  if (cut_short_) {
    error = "the run lasted longer than a WAV file can hold (about 12 hours); the rest is missing";
    return false;
  }
  return true;
}

}  // namespace fade
