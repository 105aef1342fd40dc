#pragma once

namespace fade {

struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How a picture is shown sharp on a monitor-shaped 4:3 area: first enlarged by whole factors
// with nearest-pixel sampling, to at least the size of the area (within the largest texture
// the renderer takes), then smoothed linearly onto the area, centred with black bars around.
struct SharpScaling {
  int factor_x = 1;
  int factor_y = 1;
  ScreenRect area;
  friend bool operator==(const SharpScaling&, const SharpScaling&) = default;
};

SharpScaling PlanSharpScaling(int picture_w, int picture_h, int output_w, int output_h,
                              int max_texture_size);

}  // namespace fade
