#include "host/video_encoders/plain_file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern "C" {
#include <libavutil/mem.h>
}

#include "host/video_encoders/media_error.h"

namespace fade {
namespace {

// The muxer's buffer: it writes to the file whenever this much has come together.
constexpr int kBufferBytes = 64 * 1024;
constexpr mode_t kNewFileMode = 0666;  // less the user's umask

int WriteAll(void* opaque, std::uint8_t* bytes, int size) {
  const int fd = *static_cast<int*>(opaque);
  int done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, static_cast<std::size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR(EIO);
    done += static_cast<int>(n);
  }
  return done;
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  const int fd = *static_cast<int*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
  }
  const off_t at = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : at;
}

}  // namespace

PlainFileOutput::PlainFileOutput(const std::string& path) : path_(path) {
  // O_EXCL first, so that the file is known to be this run's own; else an existing one, opened
  // without blocking (a pipe with no reader would wait) and emptied only once it is known to
  // be a plain file.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  created_ = fd_ >= 0;
  if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) Fail(std::strerror(errno));
  struct stat status {};
  if (::fstat(fd_, &status) != 0) Fail(std::strerror(errno));
  if (!S_ISREG(status.st_mode)) Fail("it is not a plain file");
  if (!created_ && (::ftruncate(fd_, 0) != 0 || ::fcntl(fd_, F_SETFL, 0) != 0)) {
    Fail(std::strerror(errno));
  }
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  if (buffer) io_ = avio_alloc_context(buffer, kBufferBytes, 1, &fd_, nullptr, WriteAll, Seek);
  if (!io_) {
    av_free(buffer);
    Fail("out of memory");
  }
}

void PlainFileOutput::Fail(const std::string& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (created_) ::unlink(path_.c_str());
  throw MediaError("cannot create the file: " + why);
}

PlainFileOutput::~PlainFileOutput() {
  if (io_) {
    avio_flush(io_);
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  if (fd_ >= 0) ::close(fd_);
}

void PlainFileOutput::Flush() {
  avio_flush(io_);
  CheckMedia(io_->error, "cannot write the recording");
}

}  // namespace fade
