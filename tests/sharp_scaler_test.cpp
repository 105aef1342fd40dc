/*
 * Tests the planning and the work of the sharp picture scaler. PlanSharpScaling picks, for each
 * axis, the smallest whole enlargement factor that covers the centred 4:3 area of the output,
 * capped by a largest texture size, and SharpScaler resamples a Picture to the output size. The
 * scaler tests check that flat colour is kept exactly, that a picture at its own size passes
 * through unchanged, and that an edge blends over at most one output pixel.
 */
#include "host/picture/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/picture/sharp_scaling.h"

namespace fade {
namespace {

// Packed 32-bit pixels with the top byte set.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Builds a width x height picture of one pixel value, stored row by row; the product is formed in
// size_t so it cannot overflow int.
Picture Filled(int width, int height, std::uint32_t pixel) {
  return Picture{width, height,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel)};
}

// Each expected plan reads as horizontal factor, vertical factor, then the x, y, width and height
// of the 4:3 area. For 720x400 in 640x480 the area is the whole output, and 720 x 1 already covers
// 640 while 400 needs 2 to cover 480. For 320x200 in 800x900 the area is 800x600 at y 150; 320
// needs 3 to pass 800 and 200 needs 3 to reach 600.
TEST(SharpScalingTest, FourByThreeAreaInAnyOutput) {
  struct Case {
    int picture_w, picture_h, output_w, output_h;
    SharpScaling expected;
  };
  const std::vector<Case> cases = {
      {640, 480, 640, 480, {1, 1, {0, 0, 640, 480}}},
      {640, 480, 1920, 1080, {3, 3, {240, 0, 1440, 1080}}},
      {720, 400, 640, 480, {1, 2, {0, 0, 640, 480}}},
      {720, 400, 1280, 720, {2, 2, {160, 0, 960, 720}}},
      {320, 200, 800, 900, {3, 3, {0, 150, 800, 600}}},
      {320, 200, 200, 150, {1, 1, {0, 0, 200, 150}}},
      // The enlargement stays within the largest texture the renderer takes.
      {320, 200, 3840, 2160, {3, 5, {480, 0, 2880, 2160}}},
  };
  for (const Case& c : cases) {
    // The last argument is the size limit. With 1000, 320x200 in 3840x2160 gets factors 3 and 5,
    // because 320 x 4 = 1280 would pass 1000 and 200 x 5 = 1000 just fits, although covering
    // 2880x2160 would take 9 and 11.
    const SharpScaling plan = PlanSharpScaling(c.picture_w, c.picture_h, c.output_w, c.output_h,
                                               c.output_w == 3840 ? 1000 : 8192);
    EXPECT_EQ(plan, c.expected) << c.picture_w << "x" << c.picture_h << " in " << c.output_w << "x"
                                << c.output_h;
  }
}

// Each mode's picture at the sizes a recording takes.
struct ScaleCase {
  int picture_w, picture_h, output_w, output_h;
};
// Includes reductions as well as enlargements, such as 720x400 to 160x120.
const std::vector<ScaleCase> kScaleCases = {
    {640, 480, 640, 480},   {640, 480, 1440, 1080}, {720, 400, 1440, 1080},
    {320, 200, 1440, 1080}, {320, 200, 320, 240},   {720, 400, 160, 120},
};

TEST(SharpScalerTest, OneColourStaysThatColourToTheEdges) {
  for (const ScaleCase& c : kScaleCases) {
    SharpScaler scaler(c.output_w, c.output_h);
    const std::vector<std::uint32_t> out =
        scaler.Scale(Filled(c.picture_w, c.picture_h, 0xFF55AA10u));
    // The output is always exactly output_w x output_h pixels, whatever the picture size.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(c.output_w) * c.output_h);
    for (const std::uint32_t pixel : out) {
      ASSERT_EQ(pixel, 0xFF55AA10u)
          << c.picture_w << "x" << c.picture_h << " to " << c.output_w << "x" << c.output_h;
    }
  }
}

TEST(SharpScalerTest, TheModesOwnSizeIsKeptPixelForPixel) {
  // Every seventh pixel gets a different value, so any shift or blending at 1:1 would change the
  // output.
  Picture picture = Filled(640, 480, kBlack);
  for (std::size_t i = 0; i < picture.pixels.size(); i += 7)
    picture.pixels[i] = 0xFF00FF00u + static_cast<std::uint32_t>(i);
  SharpScaler scaler(640, 480);
  EXPECT_EQ(scaler.Scale(picture), picture.pixels);
}

// An edge between two source pixels stays sharp: at most one output pixel on each row mixes
// the two sides when enlarging (plain smoothing from 320 to 1440 would blur it over five), and
// every row and column of a picture whose halves differ shows the same edge.
TEST(SharpScalerTest, AnEdgeBlendsOverAtMostOnePixel) {
  for (const ScaleCase& c : kScaleCases) {
    // Only enlargements are checked; reductions are skipped.
    if (c.output_w < c.picture_w) continue;
    Picture picture = Filled(c.picture_w, c.picture_h, kBlack);
    for (int y = 0; y < c.picture_h; ++y) {
      // Columns 0 to w/2 are white and the rest black, so with width 320 the edge lies between
      // columns 160 and 161.
      for (int x = 0; x < c.picture_w / 2 + 1; ++x) {
        picture.pixels[static_cast<std::size_t>(y) * c.picture_w + x] = kWhite;
      }
    }
    SharpScaler scaler(c.output_w, c.output_h);
    const std::vector<std::uint32_t> out = scaler.Scale(picture);
    int mixed = 0;
    for (int x = 0; x < c.output_w; ++x) {
      const std::uint32_t pixel = out[static_cast<std::size_t>(x)];
      if (pixel != kBlack && pixel != kWhite) ++mixed;
      if (x > 0) {
        // The low byte never rises from left to right, so the edge goes from white to black in one
        // direction with no ringing.
        EXPECT_LE(pixel & 0xFF, out[static_cast<std::size_t>(x) - 1] & 0xFF);
      }
    }
    EXPECT_LE(mixed, 1) << c.picture_w << "x" << c.picture_h << " to " << c.output_w;
    // Every output row must equal the first one, because every source row is the same.
    for (int y = 1; y < c.output_h; ++y) {
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + c.output_w,
                             out.begin() + static_cast<std::ptrdiff_t>(y) * c.output_w));
    }
  }
}

TEST(SharpScalerTest, FourByThreeSizes) {
  EXPECT_TRUE(IsFourByThree(1440, 1080));
  EXPECT_TRUE(IsFourByThree(320, 240));
  EXPECT_FALSE(IsFourByThree(1920, 1080));
  // A 0x0 size does not count as 4:3.
  EXPECT_FALSE(IsFourByThree(0, 0));
}

}  // namespace
}  // namespace fade
