/*
 * Caches one refresh's picture: Begin notes the display and its blink phase and drops the previous
 * results, so the key and the own-size pixels are each computed at most once per refresh, and
 * ScaleInto reuses those pixels.
 */
#include "host/record/refresh_picture.h"

#include "machine/blink.h"

namespace fade {

void RefreshPicture::Begin(const DisplayAdapter& display, std::uint64_t now_cycles) {
  display_ = &display;
  blink_visible_ = BlinkVisible(display, now_cycles);
  may_differ_ = change_.MayDiffer(display, blink_visible_);
  key_.reset();
  own_ready_ = false;
}

const std::string& RefreshPicture::key() {
  if (!key_) key_ = PictureKey(*display_, blink_visible_);
  return *key_;
}

const Picture& RefreshPicture::own() {
  if (!own_ready_) Rasterise(*display_, blink_visible_, own_);
  own_ready_ = true;
  return own_;
}

void RefreshPicture::ScaleInto(std::span<std::uint32_t> out, int stride) {
  scaler_.Scale(own(), out, stride);
}

}  // namespace fade
