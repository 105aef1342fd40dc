/*
 * Converts 0xFFRRGGBB pixels to BT.709 limited-range 8-bit Y'CbCr 4:2:0, using fixed-point integer
 * weights. The picture is walked two rows at a time. Each 2 x 2 block gives four luma samples,
 * plus one Cb and one Cr sample taken from the block's summed red, green and blue. A row pair
 * whose rows both equal the row just above reuses output already written instead of converting
 * again.
 */
#include "host/video_encoders/yuv_picture.h"

#include <algorithm>

namespace fade {
namespace {

// BT.709: luma from Kr = 0.2126, Kb = 0.0722; limited range puts luma on 16..235 and chroma on
// 16..240 around 128. Weights in 1/65536, from full-range 8-bit levels.
constexpr double kKr = 0.2126;
constexpr double kKb = 0.0722;
constexpr double kKg = 1.0 - kKr - kKb;
constexpr double kLumaScale = 219.0 / 255.0;
constexpr double kChromaScale = 224.0 / 255.0;
constexpr int kShift = 16;

// Scales to units of 1/65536 and rounds half away from zero, so Fixed(0.5) = 32768.
constexpr int Fixed(double v) {
  return static_cast<int>(v * (1 << kShift) + (v >= 0 ? 0.5 : -0.5));
}

constexpr int kYR = Fixed(kKr * kLumaScale);
constexpr int kYG = Fixed(kKg * kLumaScale);
constexpr int kYB = Fixed(kKb * kLumaScale);
constexpr int kCbR = Fixed(-kKr / (2 * (1 - kKb)) * kChromaScale);
constexpr int kCbG = Fixed(-kKg / (2 * (1 - kKb)) * kChromaScale);
constexpr int kCbB = Fixed(0.5 * kChromaScale);
constexpr int kCrR = Fixed(0.5 * kChromaScale);
constexpr int kCrG = Fixed(-kKg / (2 * (1 - kKr)) * kChromaScale);
constexpr int kCrB = Fixed(-kKb / (2 * (1 - kKr)) * kChromaScale);
constexpr int kHalf = 1 << (kShift - 1);

constexpr int R(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int G(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int B(std::uint32_t p) {
  return static_cast<int>(p & 0xFF);
}

constexpr std::uint8_t Luma(std::uint32_t p) {
  // The three luma weights add up to about 219/255 of 65536, so white gives 219 above 16, which is
  // 235. kHalf rounds the shift to the nearest value, and the alpha byte is masked out.
  return static_cast<std::uint8_t>(16 + ((kYR * R(p) + kYG * G(p) + kYB * B(p) + kHalf) >> kShift));
}

// Black and white land on the ends of the limited range.
static_assert(Luma(0xFF000000u) == 16 && Luma(0xFFFFFFFFu) == 235);

}  // namespace

void ConvertToYuv420(std::span<const std::uint32_t> pixels, int width, int height, int stride,
                     const YuvPlanes& out) {
  const auto row_bytes = static_cast<std::size_t>(width);
  for (int y = 0; y < height; y += 2) {
    const std::uint32_t* top = &pixels[static_cast<std::size_t>(y) * stride];
    // The row below exists only because height is even, and x + 1 exists only because width is
    // even.
    const std::uint32_t* bottom = top + stride;
    std::uint8_t* luma_top = out.y + static_cast<std::ptrdiff_t>(y) * out.y_stride;
    std::uint8_t* luma_bottom = luma_top + out.y_stride;
    std::uint8_t* cb = out.cb + static_cast<std::ptrdiff_t>(y / 2) * out.cb_stride;
    std::uint8_t* cr = out.cr + static_cast<std::ptrdiff_t>(y / 2) * out.cr_stride;
    // Both rows of the pair are compared with row y - 1, the last row converted. On a match, that
    // row's luma goes into both rows, and the previous pair's chroma rows are copied.
    if (y > 0 && std::equal(top, top + width, top - stride) &&
        std::equal(bottom, bottom + width, top - stride)) {
      std::copy_n(luma_top - out.y_stride, row_bytes, luma_top);
      std::copy_n(luma_top - out.y_stride, row_bytes, luma_bottom);
      std::copy_n(cb - out.cb_stride, row_bytes / 2, cb);
      std::copy_n(cr - out.cr_stride, row_bytes / 2, cr);
      continue;
    }
    for (int x = 0; x < width; x += 2) {
      const std::uint32_t a = top[x];
      const std::uint32_t b = top[x + 1];
      const std::uint32_t c = bottom[x];
      const std::uint32_t d = bottom[x + 1];
      luma_top[x] = Luma(a);
      luma_top[x + 1] = Luma(b);
      luma_bottom[x] = Luma(c);
      luma_bottom[x + 1] = Luma(d);
      // Sums of four: their quarter is taken with the shift, rounded to the nearest.
      const int r = R(a) + R(b) + R(c) + R(d);
      const int g = G(a) + G(b) + G(c) + G(d);
      const int bl = B(a) + B(b) + B(c) + B(d);
      cb[x / 2] = static_cast<std::uint8_t>(
          128 + ((kCbR * r + kCbG * g + kCbB * bl + 4 * kHalf) >> (kShift + 2)));
      cr[x / 2] = static_cast<std::uint8_t>(
          128 + ((kCrR * r + kCrG * g + kCrB * bl + 4 * kHalf) >> (kShift + 2)));
    }
  }
}

}  // namespace fade
