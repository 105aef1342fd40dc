#include "host/web/web_front_end.h"

#include "host/web/browser_time.h"
#include "host/web/page_imports.h"
#include "host/web/page_requests.h"

namespace fade {
namespace {

KeyModifiers ModifiersOf(int bits) {
  return KeyModifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                      (bits & 16) != 0};
}

}  // namespace

WebFrontEnd::WebFrontEnd(const FrontEndRequest& request, std::function<void(PhysicalKey)> on_key)
    : request_(request), on_key_(std::move(on_key)), sound_(request) {
  sound_.Open();
}

void WebFrontEnd::Show(const DisplayAdapter& display, bool blink_visible) {
  // A run the page has asked to leave shows nothing more: the next run's picture comes.
  if (PendingRequest() != PageRequest::kNone) return;
  Rasterise(display, blink_visible, picture_);
  // The canvas takes bytes in the order red, green, blue, alpha.
  rgba_.resize(picture_.pixels.size() * 4);
  std::uint8_t* out = rgba_.data();
  for (const std::uint32_t pixel : picture_.pixels) {
    *out++ = static_cast<std::uint8_t>(pixel >> 16);
    *out++ = static_cast<std::uint8_t>(pixel >> 8);
    *out++ = static_cast<std::uint8_t>(pixel);
    *out++ = static_cast<std::uint8_t>(pixel >> 24);
  }
  fade_page_show(rgba_.data(), picture_.width, picture_.height);
}

void WebFrontEnd::DeliverKeys(Keyboard&) {
  for (int key = fade_page_take_key(); key >= 0; key = fade_page_take_key()) {
    on_key_(PhysicalKey{static_cast<std::uint16_t>(key & 0xFFFF), ModifiersOf(key >> 16)});
  }
}

void WebFrontEnd::WaitForInput(std::chrono::milliseconds timeout) {
  // A key typed on the canvas wakes the page's sleep too.
  fade_page_sleep(ToPageMs(request_.real_time->Now() + timeout));
}

void WebFrontEnd::Finish(const DisplayAdapter& final_screen, bool blink_visible, RunEnd) {
  sound_.PlayOutAndClose();
  // The screen the program leaves behind stays, as it would on the PC.
  Show(final_screen, blink_visible);
}

}  // namespace fade
