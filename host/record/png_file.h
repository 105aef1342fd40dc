#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fade {

// Pixels to write as a picture file: `width` x `height`, 0xFFRRGGBB, rows `stride` apart.
struct PixelRows {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::span<const std::uint32_t> pixels;
};

// Writes the pixels as an 8-bit RGB PNG file. `exclusive`: only when no file of that name
// exists yet. False with the reason when it cannot; a file it made is removed again, so no
// part-written file is left behind, while one that was there before (or a link) stays.
bool WritePng(const std::string& path, const PixelRows& picture, bool exclusive,
              std::string& error);

}  // namespace fade
