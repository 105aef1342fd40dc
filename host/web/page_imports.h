#pragma once

#include <cstdint>

// What the page (page/page_imports.js) gives the program; page_exports.h is the other way.
// Counts and times are doubles: exact up to 2^53, far beyond any run.
extern "C" {

// The page's time in milliseconds. It stands still while the page is hidden, so that a hidden
// page is a paused machine, not a late one.
double fade_page_now_ms();
// Sleeps (through Asyncify, back to the browser) until the page's time reaches `until_ms`, the
// sound device has come for samples or a key was typed, whichever is first. While the page is
// hidden it does not wake.
void fade_page_sleep(double until_ms);

// Hands the page the physical keys the PC has (see DomKeyTable).
void fade_page_key_table(const char* table);
// Sleeps on the title card until the gesture that starts the intro.
void fade_page_wait_for_start();

// The local time of day by the browser's clock, as hour << 24 | minute << 16 | second << 8 |
// hundredth.
int fade_page_time_of_day();
// The value of the parameter `name` in the page's link (?name=value, or #name=value for a
// `name` that starts with '#'), as UTF-8: its first
// `capacity` bytes go to `value`, with no NUL after them. Returns its whole length in bytes,
// or -1 when the link has no such parameter.
int fade_page_link_parameter(const char* name, char* value, int capacity);
// A short note for the reader in the page's status line (one line, NUL-terminated).
void fade_page_note(const char* text);

// The next key typed on the canvas as its set-1 code | modifiers << 16 (bit 0 Shift, 1 Ctrl,
// 2 Alt, 3 Caps Lock, 4 Num Lock); -1 when none is waiting. A key the program can read becomes
// the run's key (the space bar at the next cycle), so that the run stays one value.
int fade_page_take_key();

// Shows a picture: `width` x `height` pixels, 4 bytes each (red, green, blue, alpha).
void fade_page_show(const std::uint8_t* rgba, int width, int height);
// Machine time at each display refresh (in cycles, and in seconds), and whether the picture
// changed since the last one (the page rests after a while without changes, sound or keys).
void fade_page_refresh(double cycles, double seconds, int changed);
// A text of the intro that became readable on the screen (one line, NUL-terminated), for the
// page's screen readers.
void fade_page_caption(const char* text);
// Bytes the program writes to standard output, which the page has no place for.
void fade_page_standard_output(const std::uint8_t* bytes, int count);

// The sound device: samples handed to it; how many of them it has played and how often it
// came for more; the samples it has played that are not heard yet. Where Web Audio does not
// play (before it starts, where it cannot, while the page rests) a stand-in plays them at the
// page's time.
void fade_page_audio_write(const std::int16_t* samples, int count);
double fade_page_audio_played();
double fade_page_audio_calls();
double fade_page_audio_held();

// The run is over; the page keeps the last picture and lets the sound device rest.
void fade_page_finished(int exit_code);
// Sleeps after the end of a run until the page asks for a moment or a new run
// (page_requests.h).
void fade_page_wait_for_request();

// A run is shown from `start_seconds` of machine time on: the page's sound device starts
// counting afresh from its first sample.
void fade_page_run_starts(double start_seconds);
// The run's inputs as a link gives them: its time of day (HH:MM:SS.cc) and its key's moment in
// seconds, read back to the same cycle ("" when it has none yet).
void fade_page_run_inputs(const char* time_of_day, const char* key_at_seconds);
// The run as a timeline, computed ahead: a new outline begins; each scene's name and start;
// the end, with the run's length.
void fade_page_outline_begin();
void fade_page_outline_scene(const char* name, double at_seconds);
void fade_page_outline_end(double length_seconds);
// The run's transcript (page_outline.h): it begins; each text with the moment it becomes
// readable; it ends.
void fade_page_transcript_begin();
void fade_page_transcript_text(const char* text, double at_seconds);
void fade_page_transcript_end();
}
