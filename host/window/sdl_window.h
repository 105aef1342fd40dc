#pragma once

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "host/window/sharp_scaling.h"
#include "machine/display_adapter.h"
#include "machine/keyboard.h"
#include "machine/rasteriser.h"

namespace fade {

// The emulated screen in a desktop window, and the keys typed into it. The picture keeps the
// monitor's 4:3 shape, sharp at any size; Alt+Enter toggles full screen.
class SdlWindow final {
 public:
  // Opens the window; nothing, with the reason in `error`, when no graphical display opens.
  static std::unique_ptr<SdlWindow> Open(bool fullscreen, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Present(const DisplayAdapter& display, bool blink_visible);
  // Handles the window's events; the keys typed go into `keyboard`.
  void DeliverKeys(Keyboard& keyboard);
  bool close_requested() const { return close_requested_; }
  // Returns when an event is waiting or `timeout` has passed; the event stays for DeliverKeys.
  void WaitForEvent(std::chrono::milliseconds timeout);

  // After the program has ended: shows the last screen until a key, a close or `stop`.
  void HoldUntilKeyOrClose(const std::function<bool()>& stop);

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer);

  // Handles one event; a key word it carries goes into `keyboard` when there is one. Returns
  // whether the event was a key press meant for the program.
  bool Handle(const SDL_Event& event, Keyboard* keyboard);
  void ToggleFullscreen();
  void UploadPicture();
  void Redraw();
  void DropTextures();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  int max_texture_size_ = 4096;
  bool render_targets_ = true;
  SDL_Texture* frame_ = nullptr;     // the picture at its own size
  SDL_Texture* enlarged_ = nullptr;  // the picture enlarged by whole factors
  int enlarged_w_ = 0;
  int enlarged_h_ = 0;
  Picture picture_;
  bool close_requested_ = false;
};

}  // namespace fade
