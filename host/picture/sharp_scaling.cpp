#include "host/picture/sharp_scaling.h"

#include <algorithm>

namespace fade {
namespace {

int WholeFactor(int from, int to, int max_texture_size) {
  const int factor = std::max(1, (to + from - 1) / from);
  return std::max(1, std::min(factor, max_texture_size / from));
}

}  // namespace

SharpScaling PlanSharpScaling(int picture_w, int picture_h, int output_w, int output_h,
                              int max_texture_size) {
  SharpScaling plan;
  if (picture_w <= 0 || picture_h <= 0 || output_w <= 0 || output_h <= 0) return plan;
  // The largest 4:3 area that fits, whatever the picture's own proportions: the monitor
  // stretched every mode to the same screen.
  int w = output_w;
  int h = output_w * 3 / 4;
  if (h > output_h) {
    h = output_h;
    w = output_h * 4 / 3;
  }
  plan.area = ScreenRect{(output_w - w) / 2, (output_h - h) / 2, w, h};
  plan.factor_x = WholeFactor(picture_w, w, max_texture_size);
  plan.factor_y = WholeFactor(picture_h, h, max_texture_size);
  return plan;
}

}  // namespace fade
