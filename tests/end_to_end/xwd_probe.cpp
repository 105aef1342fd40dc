// Test helper: counts the pixels of one colour inside a cell rectangle of the program's
// picture, in a screenshot of its window taken with xwd. The picture fills the largest 4:3
// area centred in the window, as the window shows it.
//
//   xwd_probe SHOT.xwd PICTURE_W PICTURE_H X Y W H RRGGBB
//
// prints the count of pixels within 16 levels of the colour in each channel.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "xwd_probe: %s\n", message.c_str());
  std::exit(2);
}

std::uint32_t Be32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}

int Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const std::uint32_t max = mask >> shift;
  return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) Fail("usage: xwd_probe SHOT.xwd PICTURE_W PICTURE_H X Y W H RRGGBB");
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), {});
  if (d.size() < 100) Fail("not an xwd file");
  // The header is 25 big-endian words.
  const std::uint32_t header_size = Be32(d, 0);
  const std::uint32_t format = Be32(d, 8);
  const int width = static_cast<int>(Be32(d, 16));
  const int height = static_cast<int>(Be32(d, 20));
  const bool lsb_first = Be32(d, 28) == 0;
  const std::uint32_t bits_per_pixel = Be32(d, 44);
  const std::uint32_t bytes_per_line = Be32(d, 48);
  const std::uint32_t red_mask = Be32(d, 56);
  const std::uint32_t green_mask = Be32(d, 60);
  const std::uint32_t blue_mask = Be32(d, 64);
  const std::uint32_t colours = Be32(d, 76);
  if (format != 2 || (bits_per_pixel != 32 && bits_per_pixel != 24))
    Fail("not a true-colour image");
  const std::size_t pixels_at = header_size + colours * 12;
  const std::size_t bytes = bits_per_pixel / 8;
  if (pixels_at + std::size_t{bytes_per_line} * height > d.size()) Fail("truncated image");

  const int picture_w = std::atoi(argv[2]);
  const int picture_h = std::atoi(argv[3]);
  const int x = std::atoi(argv[4]);
  const int y = std::atoi(argv[5]);
  const int w = std::atoi(argv[6]);
  const int h = std::atoi(argv[7]);
  const auto wanted = static_cast<std::uint32_t>(std::strtoul(argv[8], nullptr, 16));
  if (picture_w <= 0 || picture_h <= 0) Fail("bad picture size");

  int area_w = width;
  int area_h = width * 3 / 4;
  if (area_h > height) {
    area_h = height;
    area_w = height * 4 / 3;
  }
  const int area_x = (width - area_w) / 2;
  const int area_y = (height - area_h) / 2;
  const int left = area_x + x * area_w / picture_w;
  const int right = area_x + (x + w) * area_w / picture_w;
  const int top = area_y + y * area_h / picture_h;
  const int bottom = area_y + (y + h) * area_h / picture_h;

  int count = 0;
  for (int py = top; py < bottom && py < height; ++py) {
    for (int px = left; px < right && px < width; ++px) {
      const std::uint8_t* p = &d[pixels_at + std::size_t{bytes_per_line} * py + bytes * px];
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < bytes; ++i) {
        pixel |= std::uint32_t{p[lsb_first ? i : bytes - 1 - i]} << (8 * i);
      }
      const int dr = Channel(pixel, red_mask) - static_cast<int>((wanted >> 16) & 0xFF);
      const int dg = Channel(pixel, green_mask) - static_cast<int>((wanted >> 8) & 0xFF);
      const int db = Channel(pixel, blue_mask) - static_cast<int>(wanted & 0xFF);
      if (std::abs(dr) <= 16 && std::abs(dg) <= 16 && std::abs(db) <= 16) ++count;
    }
  }
  std::printf("%d\n", count);
  return 0;
}
