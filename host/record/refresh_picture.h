#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/picture/sharp_scaler.h"
#include "host/video_file/video_file.h"
#include "machine/display_adapter.h"
#include "machine/picture_change.h"
#include "machine/rasteriser.h"

namespace fade {

// The picture of the display refresh being recorded, made only as far as someone asks for
// it, and only while that refresh lasts: at the mode's own size, and at the recording's 4:3 size.
class RefreshPicture final : public PictureSource {
 public:
  RefreshPicture(int width, int height) : scaler_(width, height) {}

  // A refresh begins: the display as it is now.
  void Begin(const DisplayAdapter& display, std::uint64_t now_cycles);
  bool may_differ() const override { return may_differ_; }
  bool blink_visible() const { return blink_visible_; }

  const std::string& key() override;
  // The picture at the mode's own size.
  const Picture& own();
  void ScaleInto(std::span<std::uint32_t> out, int stride) override;

 private:
  const DisplayAdapter* display_ = nullptr;
  bool blink_visible_ = true;
  bool may_differ_ = true;
  PictureChangeWatch change_;
  std::optional<std::string> key_;
  bool own_ready_ = false;
  Picture own_;
  SharpScaler scaler_;
};

}  // namespace fade
