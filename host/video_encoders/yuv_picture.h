#pragma once

#include <cstdint>
#include <span>

namespace fade {

// A picture in 8-bit Y'CbCr 4:2:0, limited range, as its three planes.
struct YuvPlanes {
  std::uint8_t* y = nullptr;
  std::uint8_t* cb = nullptr;
  std::uint8_t* cr = nullptr;
  int y_stride = 0;
  int cb_stride = 0;
  int cr_stride = 0;
};

// Converts pixels (0xFFRRGGBB, `width` x `height`, both even, rows `stride` apart) with the
// BT.709 matrix, each chroma sample from the mean of its 2 x 2 pixels. Integers only, so the
// same picture always gives the same bytes. Rows that repeat the two above are copied.
void ConvertToYuv420(std::span<const std::uint32_t> pixels, int width, int height, int stride,
                     const YuvPlanes& out);

}  // namespace fade
