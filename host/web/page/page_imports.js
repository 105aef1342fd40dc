// What the page gives the program (declared in host/web/page_imports.h); each hands over to
// FadePage (page.js and the files after it).
mergeInto(LibraryManager.library, {
  fade_page_now_ms: function () {
    return FadePage.Now();
  },
  fade_page_sleep: function (until_ms) {
    return Asyncify.handleSleep(function (wake_up) {
      FadePage.Sleep(until_ms, wake_up);
    });
  },
  fade_page_key_table: function (table) {
    FadePage.SetKeyTable(UTF8ToString(table));
  },
  fade_page_wait_for_start: function () {
    Asyncify.handleSleep(function (wake_up) {
      FadePage.WaitForStart(wake_up);
    });
  },
  fade_page_time_of_day: function () {
    const t = FadePage.TimeOfDay();
    return (t[0] << 24) | (t[1] << 16) | (t[2] << 8) | t[3];
  },
  fade_page_key_at_seconds: function () {
    return FadePage.key_at_seconds;
  },
  fade_page_take_key: function () {
    return FadePage.TakeKey();
  },
  fade_page_show: function (rgba, width, height) {
    FadePage.Show(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  },
  fade_page_refresh: function (cycles, changed) {
    FadePage.Refresh(cycles, changed);
  },
  fade_page_caption: function (text) {
    FadePage.Caption(UTF8ToString(text));
  },
  fade_page_standard_output: function (bytes, count) {
    console.log(new TextDecoder().decode(HEAPU8.subarray(bytes, bytes + count)));
  },
  fade_page_audio_write: function (samples, count) {
    FadePage.WriteSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
  },
  fade_page_audio_played: function () {
    return FadePage.SoundStatus().played;
  },
  fade_page_audio_calls: function () {
    return FadePage.SoundStatus().calls;
  },
  fade_page_audio_held: function () {
    return FadePage.SoundStatus().held;
  },
  fade_page_finished: function (exit_code) {
    FadePage.Finished(exit_code);
  },
});
