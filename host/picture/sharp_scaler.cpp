/*
 * Brings a picture to the fixed output size. For each output column and row, it plans the two
 * source pixels and a weight in 1/256 that the output pixel lies between. It then blends in two
 * passes: each distinct source row is blended across into 16-bit channel sums, and each output row
 * blends two of those vertically. The plan and the row buffer are kept in members and remade only
 * when the picture's size changes. Repeated source rows, and output rows made from the same
 * sources, are copied rather than computed again.
 */
#include "host/picture/sharp_scaler.h"

#include <algorithm>
#include <limits>

#include "host/picture/sharp_scaling.h"

namespace fade {
namespace {

// No texture limit here: the enlargement is computed, never stored.
constexpr int kUnlimited = std::numeric_limits<int>::max() / 16;

// Weights sum to 256, so a channel blended across is at most 255 * 256 = 65280, which still fits
// in 16 bits.
constexpr std::uint32_t kWeightOne = 256;

// Shifts 16, 8 and 0 give red, green and blue of a 0xFFRRGGBB pixel.
std::uint32_t Channel(std::uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

}  // namespace

SharpScaler::SharpScaler(int width, int height) : width_(width), height_(height) {}

// Positions are kept in 1/256 of an enlarged pixel, and dividing an enlarged index by `factor`
// gives its source pixel. Example with source 2, factor 2, output 3, so enlarged is 4: for i = 1,
// position is 3 * 4 * 256 / 6 = 512 and from_centre is 384. That gives left 1 and right 2, which
// are source pixels 0 and 1 at weight 128, an even blend.
std::vector<SharpScaler::Tap> SharpScaler::PlanAxis(int source, int factor, int output) {
  // Output pixel i samples the enlarged picture at its centre, (i + 1/2) * enlarged / output,
  // between the centres of two enlarged pixels, each of which is a source pixel repeated.
  const std::int64_t enlarged = static_cast<std::int64_t>(source) * factor;
  std::vector<Tap> taps(static_cast<std::size_t>(output));
  for (int i = 0; i < output; ++i) {
    const std::int64_t position = (2 * i + 1) * enlarged * kWeightOne / (2 * output);
    const std::int64_t from_centre = std::max<std::int64_t>(0, position - kWeightOne / 2);
    // Both taps are clamped to the last enlarged pixel, so at the far edge both sides are the same
    // pixel.
    const std::int64_t left = std::min(enlarged - 1, from_centre / kWeightOne);
    const std::int64_t right = std::min(enlarged - 1, left + 1);
    taps[static_cast<std::size_t>(i)] =
        Tap{static_cast<int>(left / factor), static_cast<int>(right / factor),
            static_cast<std::uint32_t>(from_centre % kWeightOne)};
  }
  return taps;
}

// planned_w_ starts at 0 and Scale only calls this with positive sizes, so the first call always
// plans. Only the factors are used from the plan: the taps always span the whole width_ x height_.
void SharpScaler::Plan(int picture_w, int picture_h) {
  if (picture_w == planned_w_ && picture_h == planned_h_) return;
  const SharpScaling plan = PlanSharpScaling(picture_w, picture_h, width_, height_, kUnlimited);
  columns_ = PlanAxis(picture_w, plan.factor_x, width_);
  rows_ = PlanAxis(picture_h, plan.factor_y, height_);
  // There is one slot per source row, but only rows that start a run of equal rows are filled.
  across_.assign(static_cast<std::size_t>(picture_h) * width_ * 3, 0);
  planned_w_ = picture_w;
  planned_h_ = picture_h;
}

// `out` must reach (height_ - 1) * stride + width_ pixels.
void SharpScaler::Scale(const Picture& picture, std::span<std::uint32_t> out, int stride) {
  if (picture.width <= 0 || picture.height <= 0) {
    // A picture with no pixels gives opaque black.
    for (int y = 0; y < height_; ++y) {
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(y) * stride, width_, 0xFF000000u);
    }
    return;
  }
  Plan(picture.width, picture.height);
  const auto width = static_cast<std::size_t>(width_);
  const auto source_width = static_cast<std::size_t>(picture.width);
  same_as_.resize(static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* row = &picture.pixels[static_cast<std::size_t>(y) * source_width];
    // A row equal to the one above takes that row's run start, so its own slot in across_ stays
    // unwritten and is never read.
    if (y > 0 && std::equal(row, row + source_width, row - source_width)) {
      same_as_[static_cast<std::size_t>(y)] = same_as_[static_cast<std::size_t>(y) - 1];
      continue;
    }
    same_as_[static_cast<std::size_t>(y)] = y;
    std::uint16_t* across = &across_[static_cast<std::size_t>(y) * width * 3];
    for (std::size_t x = 0; x < width; ++x) {
      const Tap& tap = columns_[x];
      const std::uint32_t a = row[tap.first];
      const std::uint32_t b = row[tap.second];
      for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        across[x * 3 + static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(
            Channel(a, shift) * (kWeightOne - tap.weight) + Channel(b, shift) * tap.weight);
      }
    }
  }
  // What an output row is made of: one source row's run, or two blended by a weight.
  struct RowSource {
    // -1 never matches a real row, so the first output row is always computed.
    int top = -1;
    int bottom = -1;
    std::uint32_t weight = 0;
    bool operator==(const RowSource&) const = default;
  };
  RowSource previous;
  for (int y = 0; y < height_; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y)];
    // Rows are mapped to their run starts, so equal source rows count as one source.
    RowSource source{same_as_[static_cast<std::size_t>(tap.first)],
                     same_as_[static_cast<std::size_t>(tap.second)], tap.weight};
    // Normal form: when the bottom row has no effect, it is set to the top one, so that equal
    // outputs compare equal. Otherwise weight 0 with different bottoms would compare unequal.
    if (source.top == source.bottom || source.weight == 0) source = {source.top, source.top, 0};
    std::uint32_t* line = &out[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride)];
    // Sources equal to the row above give the same pixels, so the finished line is copied.
    if (y > 0 && source == previous) {
      std::copy_n(line - stride, width, line);
      continue;
    }
    previous = source;
    const std::uint16_t* top = &across_[static_cast<std::size_t>(source.top) * width * 3];
    const std::uint16_t* bottom = &across_[static_cast<std::size_t>(source.bottom) * width * 3];
    const std::uint32_t upper = kWeightOne - source.weight;
    for (std::size_t x = 0; x < width; ++x) {
      std::uint32_t pixel = 0xFF000000u;
      for (std::size_t c = 0; c < 3; ++c) {
        // The largest sum is 65280 * 256 = 16711680, which fits in 32 bits. Adding 32768 before
        // dividing by 65536 rounds to nearest. Example: 255 on both sides gives (16711680 + 32768)
        // / 65536 = 255.
        const std::uint32_t value = (top[x * 3 + c] * upper + bottom[x * 3 + c] * source.weight +
                                     kWeightOne * kWeightOne / 2) /
                                    (kWeightOne * kWeightOne);
        pixel |= value << (16 - 8 * c);
      }
      line[x] = pixel;
    }
  }
}

// The rows here lie width_ apart, with no gaps between them.
std::vector<std::uint32_t> SharpScaler::Scale(const Picture& picture) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * height_);
  Scale(picture, out, width_);
  return out;
}

}  // namespace fade
