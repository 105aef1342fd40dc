#include "host/window/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host/system/quiet_standard_error.h"
#include "host/window/display_loss.h"
#include "host/window/sdl_keys.h"
#include "machine/pc_keyboard.h"

namespace fade {
namespace {

// The window opens at the largest whole multiple of 640 x 480 that fits the desktop.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
constexpr int kWaitSliceMs = 100;  // how often a hold looks at termination requests

KeyModifiers ModifiersOf(Uint16 mod) {
  return KeyModifiers{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                      (mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0};
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  return (key.keysym.mod & KMOD_ALT) &&
         (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER);
}

int InitialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Leave room for the window's frame.
  const int fit_w = usable.w / kBaseWidth;
  const int fit_h = (usable.h * 9 / 10) / kBaseHeight;
  return std::max(1, std::min(fit_w, fit_h));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(bool fullscreen, bool automatic, std::string& error) {
  // SDL falls back to drivers that show nothing; those count only when asked for by name, and
  // never for `auto`, which then goes on to a display that shows something.
  const char* requested_driver = std::getenv("SDL_VIDEODRIVER");
  if (!requested_driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error = "no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  // Termination signals are the host's own business; SDL must not turn them into events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The software renderer draws into the window's own surface, not through a graphics driver.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  IgnoreFailedRequests();
  {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((automatic || !requested_driver) && (driver == "offscreen" || driver == "dummy")) {
    error = "no graphical display can be opened";
    SDL_Quit();
    return nullptr;
  }
  const int scale = InitialScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("fade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kBaseWidth * scale, kBaseHeight * scale, flags);
  if (!window) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  if (driver == "x11") HandleDisplayLoss(window);
  // A picture of at most 720 x 400 pixels is drawn in software: the window opens at once,
  // where starting a graphics driver takes longer than the whole first frame should. A
  // renderer named in SDL_RENDER_DRIVER is still taken.
  const bool renderer_chosen = std::getenv("SDL_RENDER_DRIVER") != nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, renderer_chosen ? SDL_RENDERER_TARGETTEXTURE : SDL_RENDERER_SOFTWARE);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Keys are read as physical keys; no text input or input method is wanted.
  SDL_StopTextInput();
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    const int largest = std::min(info.max_texture_width, info.max_texture_height);
    if (largest > 0) max_texture_size_ = largest;
  }
  render_targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

SdlWindow::~SdlWindow() {
  // On a lost display the window's library would wait for ever for the server to confirm that
  // the window has gone; the process is ending, which gives everything back.
  if (DisplayLost()) return;
  DropTextures();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlWindow::DropTextures() {
  if (frame_) SDL_DestroyTexture(frame_);
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  frame_ = nullptr;
  enlarged_ = nullptr;
  enlarged_w_ = 0;
  enlarged_h_ = 0;
}

void SdlWindow::Present(const DisplayAdapter& display, bool blink_visible) {
  const int old_w = picture_.width;
  const int old_h = picture_.height;
  Rasterise(display, blink_visible, picture_);
  if (picture_.width != old_w || picture_.height != old_h) DropTextures();
  UploadPicture();
  Redraw();
}

void SdlWindow::UploadPicture() {
  if (picture_.pixels.empty()) return;
  if (!frame_) {
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               picture_.width, picture_.height);
    if (!frame_) return;
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(frame_, nullptr, picture_.pixels.data(),
                    picture_.width * static_cast<int>(sizeof(std::uint32_t)));
}

void SdlWindow::Redraw() {
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (frame_) {
    const SharpScaling plan =
        PlanSharpScaling(picture_.width, picture_.height, output_w, output_h, max_texture_size_);
    const SDL_Rect area{plan.area.x, plan.area.y, plan.area.w, plan.area.h};
    const int w = picture_.width * plan.factor_x;
    const int h = picture_.height * plan.factor_y;
    if (render_targets_ && (w != enlarged_w_ || h != enlarged_h_)) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      enlarged_w_ = w;
      enlarged_h_ = h;
      if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    }
    if (render_targets_ && enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, enlarged_, nullptr, &area);
    } else {
      SDL_RenderCopy(renderer_, frame_, nullptr, &area);  // no render targets: plain nearest
    }
  }
  SDL_RenderPresent(renderer_);
}

void SdlWindow::ToggleFullscreen() {
  const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::Handle(const SDL_Event& event, Keyboard* keyboard) {
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      return false;
    case SDL_KEYDOWN: {
      if (IsFullscreenToggle(event.key)) {
        if (!event.key.repeat) ToggleFullscreen();
        return false;
      }
      const auto key = PhysicalKeyFor(event.key.keysym.scancode, ModifiersOf(event.key.keysym.mod));
      if (!key) return false;  // a modifier alone, or no key of the PC's
      // Keys that store no word (Print Screen) still reach the keyboard, which answers them.
      if (keyboard) keyboard->Press(*key);
      return StoredWord(*key).has_value();
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Redraw();
      }
      return false;
    case SDL_RENDER_TARGETS_RESET:
      Redraw();
      return false;
    case SDL_RENDER_DEVICE_RESET:
      DropTextures();
      UploadPicture();
      Redraw();
      return false;
    default:
      return false;
  }
}

void SdlWindow::DeliverKeys(Keyboard& keyboard) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, &keyboard);
}

void SdlWindow::WaitForEvent(std::chrono::milliseconds timeout) {
  SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout.count()));
}

void SdlWindow::HoldUntilKeyOrClose(const std::function<bool()>& stop) {
  Redraw();
  while (!close_requested_ && !stop()) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, kWaitSliceMs)) continue;
    // A key held down since before the end repeats; only a fresh press ends the hold.
    const bool fresh_key = event.type == SDL_KEYDOWN && !event.key.repeat;
    if (Handle(event, nullptr) && fresh_key) return;
  }
}

}  // namespace fade
