#include "host/record/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace fade {
namespace {

// libpng's messages are not for the user: a failure is reported once, by the caller.
void Failed(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void Warned(png_structp, png_const_charp) {}

// libpng reports a failure by a long jump back into the function that called it; nothing
// with a destructor may live between the two, so the writing is done in C style here.
bool WriteRows(std::FILE* file, const PixelRows& picture, std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, Warned);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* pixels =
        picture.pixels.data() +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.stride);
    for (int x = 0; x < picture.width; ++x) {
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(pixels[x] >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixels[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const PixelRows& picture, bool exclusive,
              std::string& error) {
  // A file that was there before (or a link to one) is the user's: written over, never
  // removed. Only a file this call made goes again when the picture cannot be written whole.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  const bool made = fd >= 0;
  if (!made && errno == EEXIST && !exclusive) {
    fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  }
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const auto remove_if_made = [&] {
    if (made) ::unlink(path.c_str());
  };
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = std::strerror(errno);
    ::close(fd);
    remove_if_made();
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
  errno = 0;
  const bool written = WriteRows(file, picture, row);
  const int write_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  error = std::strerror(write_errno != 0 ? write_errno : errno != 0 ? errno : EIO);
  remove_if_made();
  return false;
}

}  // namespace fade
