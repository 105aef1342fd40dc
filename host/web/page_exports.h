#pragma once

// What the program gives the page's script (page/page_program.js), so that the page keeps no
// copy of the program's facts.
extern "C" {

// How a picture of `picture_w` x `picture_h` is shown sharp on an output of `output_w` x
// `output_h` (PlanSharpScaling), as six ints: the whole factors across and down, then the 4:3
// area's x, y, width and height. Valid until the next call.
const int* fade_plan_sharp_scaling(int picture_w, int picture_h, int output_w, int output_h,
                                   int max_texture_size);

// The speaker's sample rate.
int fade_sample_rate_hz();
// How many samples the page's sound device takes between two reports (WebAudioOutput).
int fade_device_call_samples();
// How long the pacer waits for a silent sound device before it counts as stopped, in ms.
int fade_device_stall_ms();
// The volume, in percent, of the desktop's default loudness.
int fade_default_volume_percent();
}
