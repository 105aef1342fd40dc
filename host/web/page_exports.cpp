/*
 * Gives the page's script the program's constants and sharp-scaling plan as plain C ints.
 */
#include "host/web/page_exports.h"

#include <array>

#include "host/pacing/pacer.h"
#include "host/picture/sharp_scaling.h"
#include "host/web/web_audio_output.h"
#include "sound/sample_clock.h"
#include "sound/sound_settings.h"

extern "C" {

const int* fade_plan_sharp_scaling(int picture_w, int picture_h, int output_w, int output_h,
                                   int max_texture_size) {
  // The array is static so the returned pointer outlives the call. Each call overwrites the six
  // ints in place.
  static std::array<int, 6> plan_ints{};
  const fade::SharpScaling plan =
      fade::PlanSharpScaling(picture_w, picture_h, output_w, output_h, max_texture_size);
  plan_ints = {plan.factor_x, plan.factor_y, plan.area.x, plan.area.y, plan.area.w, plan.area.h};
  return plan_ints.data();
}

int fade_sample_rate_hz() {
  return static_cast<int>(fade::kSampleRateHz);
}

int fade_device_call_samples() {
  return static_cast<int>(fade::WebAudioOutput::kWebAudioCallSamples);
}

int fade_device_stall_ms() {
  return static_cast<int>(fade::kAudioStallTimeout.count());
}

int fade_default_volume_percent() {
  return fade::kDefaultVolumePercent;
}
}
