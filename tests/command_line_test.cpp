/*
 * Tests that ParseCommandLine turns a list of options into a CommandLine, and that TerminalSafe
 * and TerminalConsoleText render bytes for display. A CommandLine carries a run flag, an exit
 * code, the parsed options and the text for each output stream. Most tests are tables of cases run
 * through the same checks, and each case is traced with its arguments joined by Joined so that a
 * failure names its input. The front-end test shares two globals, g_opens and g_tried, with the
 * OpenFake templates. Each case sets which fakes open, clears the record of tries, calls
 * OpenFrontEnd and then compares the order in which the entries were tried.
 */
#include "host/command_line/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fake_front_end.h"
#include "host/live/front_ends.h"
#include "host/system/terminal_text.h"

namespace fade {
namespace {

// Lets each case pass a braced list. The lists hold options only, with no program name first, and
// an empty list yields every default.
CommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(arguments);
}

// Builds the trace label by following each argument with one space. For example, {"--speed=2",
// "--fullscreen"} gives "--speed=2 --fullscreen " and an empty list gives an empty label.
std::string Joined(const std::vector<std::string_view>& arguments) {
  std::string text;
  for (const std::string_view a : arguments) text += std::string(a) + " ";
  return text;
}

// Every accepted combination must run and write nothing to either stream. The defaults are auto
// display, speed 1, paced and not fullscreen, and a later --display replaces an earlier one.
TEST(CommandLineTest, OptionsThatRun) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string display;
    double speed;
    bool paced;
    bool fullscreen;
  };
  // --speed takes decimal and exponent forms: 0.02 and 1e3 are accepted here, while the mistakes
  // table rejects 0.019 and 1001 just outside them.
  const std::vector<Case> cases = {
      {{}, "auto", 1.0, true, false},
      {{"--display=window"}, "window", 1.0, true, false},
      {{"--display=terminal"}, "terminal", 1.0, true, false},
      {{"--display=none", "--unpaced"}, "none", 1.0, false, false},
      {{"--display=none", "--display=auto"}, "auto", 1.0, true, false},
      {{"--speed=2"}, "auto", 2.0, true, false},
      {{"--speed=0.02", "--fullscreen"}, "auto", 0.02, true, true},
      {{"--speed=1e3"}, "auto", 1000.0, true, false},
  };
  for (const Case& c : cases) {
    const CommandLine result = Parse(c.arguments);
    SCOPED_TRACE(Joined(c.arguments));
    // ASSERT stops at the first case that refuses to run, because the option checks after it would
    // mean nothing.
    ASSERT_TRUE(result.run);
    EXPECT_EQ(result.options.display, c.display);
    EXPECT_EQ(result.options.speed, c.speed);
    EXPECT_EQ(result.options.paced, c.paced);
    EXPECT_EQ(result.options.fullscreen, c.fullscreen);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error, "");
  }
}

// Sound settings do not affect one another: --mute leaves the volume as given. --wav keeps
// everything after its first '=' as the path, including further '=' signs and spaces.
TEST(CommandLineTest, SoundOptions) {
  struct Case {
    std::vector<std::string_view> arguments;
    int volume;
    bool speaker_filter;
    bool mute;
    std::optional<std::string> wav;
  };
  const std::vector<Case> cases = {
      {{}, kDefaultVolumePercent, false, false, std::nullopt},
      {{"--volume=0"}, 0, false, false, std::nullopt},
      {{"--volume=100", "--speaker-filter"}, 100, true, false, std::nullopt},
      {{"--mute", "--volume=7"}, 7, false, true, std::nullopt},
      {{"--wav=out.wav", "--unpaced"}, kDefaultVolumePercent, false, false, "out.wav"},
      // The file name is taken as it is, '=' and all.
      {{"--wav=a=b.wav"}, kDefaultVolumePercent, false, false, "a=b.wav"},
      {{"--wav=./x y.wav"}, kDefaultVolumePercent, false, false, "./x y.wav"},
  };
  for (const Case& c : cases) {
    const CommandLine result = Parse(c.arguments);
    SCOPED_TRACE(Joined(c.arguments));
    ASSERT_TRUE(result.run);
    EXPECT_EQ(result.options.sound.volume_percent, c.volume);
    EXPECT_EQ(result.options.sound.speaker_filter, c.speaker_filter);
    EXPECT_EQ(result.options.mute, c.mute);
    // wav_path stays std::nullopt unless --wav is given.
    EXPECT_EQ(result.options.wav_path, c.wav);
  }
}

// Each bad argument must stop the run with kUsageExitCode and write nothing to standard output.
// Standard error must be one line that quotes the offending argument. The table covers unknown
// options, missing or empty values, values with trailing text, out-of-range numbers, repeats of
// one-shot options and options given without the partner they need.
TEST(CommandLineTest, MistakesGiveOneLineOnStandardErrorAndCodeTwo) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string shown;  // how the offending argument appears in the message
  };
  // The rejected --key-at and --start-at forms show that a moment is plain unsigned decimal, with
  // an optional fraction and exponent, from 0 to 86400 seconds. A sign, a leading space, hex,
  // infinity, nan, a bare 'e', a lone '.' and h:mm are all refused. --record-size needs a
  // lower-case x, and 1920x1080 fails for not being 4:3.
  const std::vector<Case> cases = {
      {{"--colour"}, "'--colour'"},
      {{"-h"}, "'-h'"},
      {{"play"}, "'play'"},
      {{"--display=x11"}, "'--display=x11'"},
      {{"--display"}, "'--display'"},
      {{"--speed"}, "'--speed'"},
      {{"--speed="}, "'--speed='"},
      {{"--speed=fast"}, "'--speed=fast'"},
      {{"--speed=2x"}, "'--speed=2x'"},
      {{"--speed=0"}, "'--speed=0'"},
      {{"--speed=-1"}, "'--speed=-1'"},
      {{"--speed=0.019"}, "'--speed=0.019'"},
      {{"--speed=1001"}, "'--speed=1001'"},
      {{"--speed=inf"}, "'--speed=inf'"},
      {{"--speed=nan"}, "'--speed=nan'"},
      {{"--unpaced=yes"}, "'--unpaced=yes'"},
      {{"--volume=101"}, "'--volume=101'"},
      {{"--volume=-1"}, "'--volume=-1'"},
      {{"--volume=4.5"}, "'--volume=4.5'"},
      {{"--volume="}, "'--volume='"},
      {{"--volume"}, "'--volume'"},
      {{"--wav="}, "'--wav='"},
      {{"--wav"}, "'--wav'"},
      {{"--mute=1"}, "'--mute=1'"},
      {{"--speaker-filter=on"}, "'--speaker-filter=on'"},
      {{"--key-at=-1"}, "'--key-at=-1'"},
      {{"--key-at=soon"}, "'--key-at=soon'"},
      {{"--key-at=nan"}, "'--key-at=nan'"},
      {{"--key-at="}, "'--key-at='"},
      {{"--key-at=Infinity"}, "'--key-at=Infinity'"},
      {{"--key-at=1e300"}, "'--key-at=1e300'"},
      {{"--key-at=86400.001"}, "'--key-at=86400.001'"},
      {{"--key-at=+1"}, "'--key-at=+1'"},
      {{"--key-at= 1"}, "'--key-at= 1'"},
      {{"--key-at=0x10"}, "'--key-at=0x10'"},
      {{"--key-at=1e"}, "'--key-at=1e'"},
      {{"--key-at=."}, "'--key-at=.'"},
      {{"--key-at"}, "'--key-at'"},
      // One file or moment each: a second would silently replace the first.
      {{"--wav=a.wav", "--wav=b.wav"}, "'--wav=b.wav'"},
      {{"--record=a.mkv", "--record=b.mp4"}, "'--record=b.mp4'"},
      {{"--captions=a.vtt", "--unpaced", "--captions=a.vtt"}, "'--captions=a.vtt'"},
      {{"--screenshot=a.png", "--screenshot=b.png", "--screenshot-at=1"}, "'--screenshot=b.png'"},
      {{"--screenshot-at=1", "--screenshot-at=2", "--screenshot=a.png"}, "'--screenshot-at=2'"},
      {{"--start-at=-0.5"}, "'--start-at=-0.5'"},
      {{"--start-at=nan"}, "'--start-at=nan'"},
      {{"--start-at=1e400"}, "'--start-at=1e400'"},
      {{"--start-at=inf"}, "'--start-at=inf'"},
      {{"--start-at=86400.1"}, "'--start-at=86400.1'"},
      {{"--start-at=1:23"}, "'--start-at=1:23'"},
      {{"--start-at="}, "'--start-at='"},
      {{"--start-at"}, "'--start-at'"},
      {{"--time-of-day=24:00:00"}, "'--time-of-day=24:00:00'"},
      {{"--time-of-day=12:60:00"}, "'--time-of-day=12:60:00'"},
      {{"--time-of-day=12:00"}, "'--time-of-day=12:00'"},
      {{"--time-of-day=12:00:00."}, "'--time-of-day=12:00:00.'"},
      {{"--time-of-day=12:00:00.123"}, "'--time-of-day=12:00:00.123'"},
      {{"--time-of-day=1:00:00"}, "'--time-of-day=1:00:00'"},
      {{"--time-of-day"}, "'--time-of-day'"},
      {{"--record=out.avi"}, "'--record=out.avi'"},
      {{"--record=.mkv"}, "'--record=.mkv'"},
      {{"--record="}, "'--record='"},
      {{"--record-size=1920x1080"}, "'--record-size=1920x1080'"},
      {{"--record-size=4000x3000"}, "'--record-size=4000x3000'"},
      {{"--record-size=4x3"}, "'--record-size=4x3'"},
      {{"--record-size=32x24"}, "size must be 4:3, even, from 64x48 to 3840x2880"},
      {{"--record-size=100x75"}, "'--record-size=100x75'"},
      {{"--record-size=640X480"}, "'--record-size=640X480'"},
      {{"--record-size=640x480x2"}, "'--record-size=640x480x2'"},
      {{"--screenshot=shot.jpg", "--screenshot-at=1"}, "'--screenshot=shot.jpg'"},
      {{"--screenshot=shot.png"}, "'--screenshot'"},
      {{"--screenshot-at=1"}, "'--screenshot-at'"},
      {{"--screenshot=s.png", "--screenshot-at=-2"}, "'--screenshot-at=-2'"},
      {{"--captions=c.srt"}, "'--captions=c.srt'"},
      // A later mistake stops the run as well; control bytes are shown as glyphs.
      {{"--unpaced", "--\x1b[2J"}, "'--\xE2\x86\x90[2J'"},
  };
  for (const Case& c : cases) {
    const CommandLine result = Parse(c.arguments);
    SCOPED_TRACE(Joined(c.arguments));
    EXPECT_FALSE(result.run);
    EXPECT_EQ(result.exit_code, kUsageExitCode);
    EXPECT_EQ(result.standard_output, "");
    const std::string& error = result.standard_error;
    // find('\n') equals size() - 1 only when the first newline is the last character. An empty
    // error would also pass this check, since npos and 0 - 1 wrap to the same value, but it then
    // fails the next check because every shown text is non-empty.
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    EXPECT_NE(error.find(c.shown), std::string::npos) << error;
  }
}

// --time-of-day needs two-digit hours, minutes and seconds with an optional one- or two-digit
// fraction counted in hundredths, so ".5" gives 50. Every --key-at is kept, repeats and order
// included, as a cycle count.
TEST(CommandLineTest, TimeOfDayAndKeyMoments) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<TimeOfDay> time;
    std::vector<std::uint64_t> keys;
  };
  // At 1,193,180 cycles per second, 0.5 s is 596,590 cycles and 0.25 s, written as .25 or 2.5E-1,
  // is 298,295. 1e-6 s is 1.19318 cycles, which rounds to 1.
  const std::vector<Case> cases = {
      {{}, std::nullopt, {}},
      {{"--time-of-day=00:00:00"}, TimeOfDay{0, 0, 0, 0}, {}},
      {{"--time-of-day=23:59:59.99"}, TimeOfDay{23, 59, 59, 99}, {}},
      {{"--time-of-day=07:05:09.5"}, TimeOfDay{7, 5, 9, 50}, {}},
      // Seconds to the nearest timer-clock cycle, every key kept in the order given.
      {{"--key-at=5", "--key-at=0", "--key-at=0.5"}, std::nullopt, {5 * 1'193'180, 0, 596'590}},
      {{"--key-at=1e-6"}, std::nullopt, {1}},
      {{"--key-at=.25", "--key-at=2.5E-1", "--key-at=86400"},
       std::nullopt,
       {298'295, 298'295, 86'400ull * 1'193'180}},
  };
  for (const Case& c : cases) {
    const CommandLine result = Parse(c.arguments);
    SCOPED_TRACE(Joined(c.arguments));
    ASSERT_TRUE(result.run) << result.standard_error;
    EXPECT_EQ(result.options.time_of_day.has_value(), c.time.has_value());
    if (c.time) {
      const TimeOfDay t = *result.options.time_of_day;
      // Comparing the fields as arrays reports all four of a mismatch at once.
      EXPECT_EQ(
          (std::array<int, 4>{t.hour, t.minute, t.second, t.hundredth}),
          (std::array<int, 4>{c.time->hour, c.time->minute, c.time->second, c.time->hundredth}));
    }
    EXPECT_EQ(result.options.key_at_cycles, c.keys);
  }
}

// --start-at rounds seconds to cycles the same way as --key-at and defaults to cycle 0. A
// screenshot moment earlier than the start, 4.9 s against 5 s, is a usage error with code 2.
TEST(CommandLineTest, StartAtIsAMomentToTheNearestCycle) {
  EXPECT_EQ(Parse({}).options.start_at_cycles, 0u);
  EXPECT_EQ(Parse({"--start-at=0.5"}).options.start_at_cycles, 596'590u);
  EXPECT_EQ(Parse({"--start-at=1e-6"}).options.start_at_cycles, 1u);
  EXPECT_EQ(Parse({"--start-at=86400"}).options.start_at_cycles, std::uint64_t{86'400} * 1'193'180);
  // A still at the start moment is shown; one before it is not.
  EXPECT_TRUE(Parse({"--start-at=5", "--screenshot=s.png", "--screenshot-at=5"}).run);
  const CommandLine early = Parse({"--start-at=5", "--screenshot=s.png", "--screenshot-at=4.9"});
  EXPECT_FALSE(early.run);
  EXPECT_EQ(early.exit_code, 2);
}

// Paths are kept as written, and run.MKV shows the container extension is matched in any case. A
// --screenshot-at of 2.5 s becomes 2,982,950 cycles, and without --record-size the recording is
// 1440x1080.
TEST(CommandLineTest, RecordingOptions) {
  const CommandLine result =
      Parse({"--record=run.MKV", "--record-size=3840x2880", "--screenshot=a.png",
             "--screenshot-at=2.5", "--captions=c.vtt"});
  ASSERT_TRUE(result.run) << result.standard_error;
  EXPECT_EQ(result.options.record_path, "run.MKV");
  EXPECT_EQ(result.options.record_width, 3840);
  EXPECT_EQ(result.options.record_height, 2880);
  EXPECT_EQ(result.options.screenshot_path, "a.png");
  EXPECT_EQ(result.options.screenshot_at_cycles, std::optional<std::uint64_t>(2'982'950));
  EXPECT_EQ(result.options.captions_path, "c.vtt");
  const CommandLine defaults = Parse({"--record=x.mp4"});
  EXPECT_EQ(defaults.options.record_width, 1440);
  EXPECT_EQ(defaults.options.record_height, 1080);
}

// --help takes precedence over the options around it: a --bogus after it does not turn the result
// into a usage error. The help text must mention every option.
TEST(CommandLineTest, HelpAndVersionGoToStandardOutputAndExitZero) {
  const CommandLine help = Parse({"--speed=2", "--help", "--bogus"});
  EXPECT_FALSE(help.run);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.standard_error, "");
  for (const char* option :
       {"--display=", "--speed=", "--unpaced", "--fullscreen", "--volume=", "--mute",
        "--speaker-filter", "--wav=", "--time-of-day=", "--key-at=", "--record=", "--record-size=",
        "--screenshot=", "--screenshot-at=", "--captions=", "--help", "--version"}) {
    EXPECT_NE(help.standard_output.find(option), std::string::npos) << option;
  }
  const CommandLine version = Parse({"--version"});
  EXPECT_FALSE(version.run);
  EXPECT_EQ(version.exit_code, 0);
  // rfind with position 0 can only match at the start, so this checks that the version text begins
  // with "fade ".
  EXPECT_EQ(version.standard_output.rfind("fade ", 0), 0u) << version.standard_output;
}

// Where the terminal speaks UTF-8, a name is shown as written; only control codes (C1 ones
// included, which some terminals obey) and invalid or overlong sequences become glyphs.
TEST(CommandLineTest, TerminalSafeTextKeepsValidUtf8WhereTheTerminalSpeaksIt) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  // Valid multi-byte sequences pass unchanged, while each rejected byte becomes one glyph of its
  // own. So an invalid sequence of two, three or four bytes yields that many glyphs, and the bytes
  // after a C1 control stay as text.
  const std::vector<Case> cases = {
      {"caf\xC3\xA9.mkv", "caf\xC3\xA9.mkv"},
      {"\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5"},
      {"\x1b[2J", "\xE2\x86\x90[2J"},
      {"\xC2\x9B"
       "31m",
       "\xE2\x94\xAC\xC2\xA2"
       "31m"},                                                       // U+009B, the one-byte CSI
      {"\xC3", "\xE2\x94\x9C"},                                      // cut short
      {"\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},                          // overlong '/'
      {"\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},                  // a surrogate
      {"\xF4\x90\x80\x80", "\xE2\x8C\xA0\xC3\x89\xC3\x87\xC3\x87"},  // past U+10FFFF
  };
  // The second argument true says the terminal speaks UTF-8; the next test passes false.
  for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.bytes, true), c.shown) << c.shown;
}

// With the flag false, each byte outside printable ASCII in these cases becomes one glyph, so the
// two high bytes \x9b\xff give two glyphs.
TEST(CommandLineTest, TerminalSafeTextShowsEveryByteAsAGlyph) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  // The explicit length 3 keeps the NUL byte, at which a plain literal would end the string; the
  // NUL comes out as a space.
  const std::vector<Case> cases = {
      {"plain text ~", "plain text ~"}, {"\x1b]0;title\x07", "\xE2\x86\x90]0;title\xE2\x80\xA2"},
      {std::string("a\0b", 3), "a b"},  {"\r\n\x7f", "\xE2\x99\xAA\xE2\x97\x99\xE2\x8C\x82"},
      {"\x9b\xff", "\xC2\xA2\xC2\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.bytes, false), c.shown) << c.shown;

  // Console output keeps its line ends and nothing else.
  EXPECT_EQ(TerminalConsoleText("\r\nX\x1b[2J\r\n"), "\r\nX\xE2\x86\x90[2J\r\n");
}

// Front ends that open or not as a case says, noting which were tried.
std::array<bool, 3> g_opens{};
// The indices of the OpenFake calls in call order; each case clears it before opening.
std::vector<int> g_tried;

// One opener per index, so each table entry records its own index when tried. A closed fake
// returns null with "does not suit" when request.automatic is set and "not here" otherwise. An
// open fake returns a testing::FakeFrontEnd.
template <int kIndex>
std::unique_ptr<FrontEnd> OpenFake(const FrontEndRequest& request, std::string& error) {
  g_tried.push_back(kIndex);
  // Like the real ones, a front end asked for by name opens where `auto` would pass it by.
  if (!g_opens[kIndex] && request.automatic) {
    error = "does not suit";
    return nullptr;
  }
  if (!g_opens[kIndex]) {
    error = "not here";
    return nullptr;
  }
  return std::make_unique<testing::FakeFrontEnd>();
}

// auto tries the entries in table order and stops at the first that opens. A named display tries
// only its own entry. When that entry fails, the result is null and the error joins the entry's
// message and the opener's error with ": ".
TEST(CommandLineTest, AutoTakesTheFirstFrontEndThatOpens) {
  const std::array<FrontEndEntry, 3> entries = {{
      {"window", OpenFake<0>, "cannot open a window"},
      {"terminal", OpenFake<1>, "cannot show the intro in the terminal"},
      {"none", OpenFake<2>, "cannot run without a display"},
  }};
  struct Case {
    std::string_view name;
    std::array<bool, 3> opens;
    std::vector<int> tried;  // in order; the last one tried is the one used
    std::string error;
  };
  const std::vector<Case> cases = {
      {"auto", {true, true, true}, {0}, ""},
      {"auto", {false, true, true}, {0, 1}, ""},
      {"auto", {false, false, true}, {0, 1, 2}, ""},
      {"none", {true, true, true}, {2}, ""},
      {"terminal", {true, true, true}, {1}, ""},
      {"window", {false, true, true}, {0}, "cannot open a window: not here"},
  };
  for (const Case& c : cases) {
    // The trace adds the count of expected tries, because several cases share the name auto.
    SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(c.tried.size()));
    g_opens = c.opens;
    g_tried.clear();
    std::string error;
    const auto front_end = OpenFrontEnd(entries, c.name, FrontEndRequest{}, error);
    EXPECT_EQ(g_tried, c.tried);
    // A front end must come back exactly when no error is expected.
    EXPECT_EQ(front_end != nullptr, c.error.empty());
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace fade
