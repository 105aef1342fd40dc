#include "host/sound/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "host/system/output_writer.h"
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
  const auto header = WavHeader(kWavMaxSamples);
  WriteProgress progress;
  if (!WriteAll(fd, reinterpret_cast<const char*>(header.data()), header.size(), kNoWriteLimit,
                &progress)) {
    error = std::strerror(progress.error != 0 ? progress.error : EIO);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<WavFile>(new WavFile(fd));
}

WavFile::WavFile(int fd) : fd_(fd) {
  finish_on_exit_.emplace([](void* self) { static_cast<WavFile*>(self)->SetSizes(); }, this);
}

WavFile::~WavFile() {
  std::string ignored;
  Close(ignored);
}

void WavFile::Write(const std::uint8_t* bytes, std::size_t length) {
  WriteProgress progress;
  const bool written =
      WriteAll(fd_, reinterpret_cast<const char*>(bytes), length, kNoWriteLimit, &progress);
  // A write cut short by a full disk or a size limit counts what it did write.
  data_bytes_ += progress.written;
  if (!written) write_error_ = progress.error != 0 ? progress.error : EIO;
}

void WavFile::OnSamples(std::span<const std::int16_t> samples) {
  if (fd_ < 0 || write_error_ != 0) return;
  const std::uint64_t room = kWavMaxSamples - samples_written();
  if (samples.size() > room) {
    cut_short_ = true;
    samples = samples.first(static_cast<std::size_t>(room));
  }
  std::array<std::uint8_t, 2 * 1024> bytes;
  while (!samples.empty() && write_error_ == 0) {
    const std::size_t n = std::min(samples.size(), bytes.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
      const auto value = static_cast<std::uint16_t>(samples[i]);
      bytes[2 * i] = static_cast<std::uint8_t>(value);
      bytes[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    Write(bytes.data(), 2 * n);
    samples = samples.subspan(n);
  }
}

bool WavFile::SetSizes() {
  const int saved_errno = errno;
  bool set = true;
  // Half a sample left by a failed write is no sample: the file ends at the last whole one.
  const std::uint64_t bytes = data_bytes_.load(std::memory_order_relaxed);
  if (bytes % 2 != 0) {
    set = ::ftruncate(fd_, static_cast<off_t>(kWavHeaderBytes + bytes - 1)) == 0;
    data_bytes_.store(bytes - 1, std::memory_order_relaxed);
  }
  // A stream that cannot be sought keeps its open-ended sizes.
  const auto header = WavHeader(samples_written());
  const ssize_t n = ::pwrite(fd_, header.data(), header.size(), 0);
  if (n < 0 ? errno != ESPIPE : n != static_cast<ssize_t>(header.size())) set = false;
  if (set) errno = saved_errno;
  return set;
}

bool WavFile::Close(std::string& error) {
  if (fd_ < 0) return true;
  finish_on_exit_.reset();
  // The sizes of what is in the file, whatever went wrong before.
  if (!SetSizes() && write_error_ == 0) write_error_ = errno != 0 ? errno : EIO;
  if (::close(fd_) != 0 && write_error_ == 0 && errno != EINTR) write_error_ = errno;
  fd_ = -1;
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
