// What the page gives the program (declared in host/web/page_imports.h): Emscripten builds
// these into the program, where `Module` is the object the page handed the program's factory
// (page_program.js); each hands over to the page's imports on it.
mergeInto(LibraryManager.library, {
  fade_page_now_ms: function () {
    return Module["page"].Now();
  },
  fade_page_sleep: function (until_ms) {
    return Asyncify.handleSleep(function (wake_up) {
      Module["page"].Sleep(until_ms, wake_up);
    });
  },
  fade_page_key_table: function (table) {
    Module["page"].SetKeyTable(UTF8ToString(table));
  },
  fade_page_wait_for_start: function () {
    Asyncify.handleSleep(function (wake_up) {
      Module["page"].WaitForStart(wake_up);
    });
  },
  fade_page_time_of_day: function () {
    const t = Module["page"].TimeOfDay();
    return (t[0] << 24) | (t[1] << 16) | (t[2] << 8) | t[3];
  },
  fade_page_link_parameter: function (name, value, capacity) {
    const text = Module["page"].LinkParameter(UTF8ToString(name));
    if (text === null) return -1;
    const bytes = new TextEncoder().encode(text);
    HEAPU8.set(bytes.subarray(0, capacity), value);
    return bytes.length;
  },
  fade_page_note: function (text) {
    Module["page"].Note(UTF8ToString(text));
  },
  fade_page_take_key: function () {
    return Module["page"].TakeKey();
  },
  fade_page_show: function (rgba, width, height) {
    Module["page"].Show(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  },
  fade_page_refresh: function (cycles, seconds, changed) {
    Module["page"].Refresh(cycles, seconds, changed);
  },
  fade_page_caption: function (text) {
    Module["page"].Caption(UTF8ToString(text));
  },
  fade_page_standard_output: function (bytes, count) {
    console.log(new TextDecoder().decode(HEAPU8.subarray(bytes, bytes + count)));
  },
  fade_page_audio_write: function (samples, count) {
    Module["page"].WriteSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
  },
  fade_page_audio_played: function () {
    return Module["page"].AudioPlayed();
  },
  fade_page_audio_calls: function () {
    return Module["page"].AudioCalls();
  },
  fade_page_audio_held: function () {
    return Module["page"].AudioHeld();
  },
  fade_page_finished: function (exit_code) {
    Module["page"].Finished(exit_code);
  },
  fade_page_wait_for_request: function () {
    Asyncify.handleSleep(function (wake_up) {
      Module["page"].WaitForRequest(wake_up);
    });
  },
  fade_page_run_starts: function (start_seconds) {
    Module["page"].RunStarts(start_seconds);
  },
  fade_page_run_inputs: function (time_of_day, key_at_seconds) {
    Module["page"].RunInputs(UTF8ToString(time_of_day), UTF8ToString(key_at_seconds));
  },
  fade_page_outline_begin: function () {
    Module["page"].OutlineBegin();
  },
  fade_page_outline_scene: function (name, at_seconds) {
    Module["page"].OutlineScene(UTF8ToString(name), at_seconds);
  },
  fade_page_transcript_begin: function () {
    Module["page"].TranscriptBegin();
  },
  fade_page_transcript_text: function (text, at_seconds) {
    Module["page"].TranscriptText(UTF8ToString(text), at_seconds);
  },
  fade_page_transcript_end: function () {
    Module["page"].TranscriptEnd();
  },
  fade_page_outline_end: function (length_seconds) {
    Module["page"].OutlineEnd(length_seconds);
  },
});
