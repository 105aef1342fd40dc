#pragma once

#include <cstdint>

#include "machine/blink.h"
#include "machine/display_adapter.h"

namespace fade {

// Follows a display refresh by refresh for a picture that may differ from the last one it
// reported: a new generation of the screen, or blinking cells whose phase flipped. The first
// refresh always may.
class PictureChangeWatch {
 public:
  // Whether the picture of this refresh may differ; when it may, it becomes the one compared
  // with from now on.
  bool MayDiffer(const DisplayAdapter& display, bool blink_visible) {
    const bool differs = !seen_ || display.generation() != generation_ ||
                         (blink_visible != blink_visible_ && HasBlinkingCells(display));
    if (differs) {
      seen_ = true;
      generation_ = display.generation();
      blink_visible_ = blink_visible;
    }
    return differs;
  }

 private:
  bool seen_ = false;
  std::uint64_t generation_ = 0;
  bool blink_visible_ = true;
};

}  // namespace fade
