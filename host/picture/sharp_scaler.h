#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/rasteriser.h"

namespace fade {

// A picture brought to one fixed 4:3 size the way the window shows it (see PlanSharpScaling):
// enlarged by whole factors with nearest pixels, then smoothed linearly to the exact size.
// Done in integers, so the same picture always gives the same pixels.
class SharpScaler {
 public:
  // `width` x `height` must be 4:3.
  SharpScaler(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Writes the scaled picture to `out`: width x height pixels, 0xFFRRGGBB, row after row, each
  // row `stride` pixels apart.
  void Scale(const Picture& picture, std::span<std::uint32_t> out, int stride);
  // The same into a buffer of its own.
  std::vector<std::uint32_t> Scale(const Picture& picture);

 private:
  // An output pixel along one axis: the two source pixels it lies between, and the weight of
  // the second in 1/256.
  struct Tap {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
  };

  static std::vector<Tap> PlanAxis(int source, int factor, int output);
  void Plan(int picture_w, int picture_h);

  int width_;
  int height_;
  int planned_w_ = 0;
  int planned_h_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // Each source row smoothed across: three 16-bit channels per output column.
  std::vector<std::uint16_t> across_;
  // For each source row, the first of the run of equal rows it belongs to: rows of one run
  // give equal rows of output, which are copied rather than made again.
  std::vector<int> same_as_;
};

// Whether a size is 4:3 exactly.
constexpr bool IsFourByThree(int width, int height) {
  return width > 0 && height > 0 && width * 3 == height * 4;
}

}  // namespace fade
