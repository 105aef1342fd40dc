// A whole run recorded to the master file and read back with FFmpeg's libraries: its frames
// and sound fall at the machine times the core reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "demo/driver.h"
#include "demo/shown_texts.h"
#include "host/record/caption_hold.h"
#include "host/record/caption_spans.h"
#include "host/record/recorder.h"
#include "sound/sample_clock.h"
#include "sound/speaker_output.h"
#include "testing/simulated_host.h"

namespace fade {
namespace {

constexpr std::uint64_t kKeyAtCycles = 10 * kTimerClockHz;

std::int64_t Milliseconds(std::uint64_t cycles) {
  return static_cast<std::int64_t>((cycles * 1000 + kTimerClockHz / 2) / kTimerClockHz);
}

// Every refresh the host is given: its time, its mode and whether the prompt is on the screen.
struct Refresh {
  std::uint64_t at_cycles;
  std::uint8_t mode;
  bool prompt_shown;
};
struct Refreshes final : FrameSink {
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    const ScreenSnapshot screen = ScreenSnapshot::Of(display, now_cycles);
    const bool prompt =
        screen.columns == 80 && screen.Row(2).find(PromptText()) != std::string::npos;
    all.push_back(Refresh{now_cycles, display.mode().number, prompt});
    return HostAnswer::kGoOn;
  }
  std::vector<Refresh> all;
};

// What the file holds: the video packets' times and bytes, and the decoded sound.
struct ReadBack {
  std::vector<std::int64_t> frame_ms;
  std::vector<std::string> frame_bytes;
  std::vector<std::int16_t> samples;
};

ReadBack Read(const std::string& path) {
  ReadBack back;
  AVFormatContext* format = nullptr;
  EXPECT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
  EXPECT_GE(avformat_find_stream_info(format, nullptr), 0);
  const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  const AVCodecParameters* sound = format->streams[audio]->codecpar;
  AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(sound->codec_id));
  avcodec_parameters_to_context(decoder, sound);
  EXPECT_EQ(avcodec_open2(decoder, decoder->codec, nullptr), 0);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const auto take_samples = [&] {
    while (avcodec_receive_frame(decoder, frame) == 0) {
      const auto* data = reinterpret_cast<const std::int16_t*>(frame->data[0]);
      back.samples.insert(back.samples.end(), data, data + frame->nb_samples);
    }
  };
  while (av_read_frame(format, packet) == 0) {
    if (packet->stream_index == video) {
      back.frame_ms.push_back(
          av_rescale_q(packet->pts, format->streams[video]->time_base, AVRational{1, 1000}));
      back.frame_bytes.emplace_back(reinterpret_cast<const char*>(packet->data),
                                    static_cast<std::size_t>(packet->size));
    } else if (packet->stream_index == audio) {
      avcodec_send_packet(decoder, packet);
      take_samples();
    }
    av_packet_unref(packet);
  }
  avcodec_send_packet(decoder, nullptr);
  take_samples();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return back;
}

class RecordingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetUpMediaLibraries();
    path_ = (std::filesystem::temp_directory_path() /
             ("fade-recording-" + std::to_string(::getpid()) + ".mkv"))
                .string();
    pc_ = new SimulatedPc();
    refreshes_ = new Refreshes();
    pc_->QueueKeyAt(kKeyAtCycles, KeyWord{' ', 0x39});
    RecordRequest request;
    request.video_path = path_;
    request.make_video_file = MakeVideoFile;
    request.width = 64;  // small: the times are what is read here
    request.height = 48;
    request.caption_texts = ShownTexts();
    std::string error;
    auto recorder = Recorder::Create(
        request, pc_->machine.keyboard, *refreshes_, [](const std::string&) {}, error);
    ASSERT_TRUE(recorder) << error;
    SpeakerOutput speaker(pc_->machine.timer, *recorder);
    SoundBeforePicture sound_first(speaker, *recorder);
    pc_->machine.SetFrameSink(&sound_first);
    RunIntro(pc_->machine);
    speaker.Finish(pc_->machine.clock.now_cycles());
    ASSERT_TRUE(recorder->Finish(pc_->machine.clock.now_cycles()));
    pc_->machine.SetFrameSink(nullptr);
    back_ = new ReadBack(Read(path_));
    std::filesystem::remove(path_);
  }
  static void TearDownTestSuite() {
    delete back_;
    delete refreshes_;
    delete pc_;
  }

  static inline std::string path_;
  static inline SimulatedPc* pc_ = nullptr;
  static inline Refreshes* refreshes_ = nullptr;
  static inline ReadBack* back_ = nullptr;
};

TEST_F(RecordingTest, AFrameAtEveryRefreshAtItsTimeAcrossTheModeChange) {
  const std::vector<Refresh>& refreshes = refreshes_->all;
  ASSERT_EQ(back_->frame_ms.size(), refreshes.size());
  for (std::size_t i = 0; i < refreshes.size(); ++i) {
    ASSERT_EQ(back_->frame_ms[i], Milliseconds(refreshes[i].at_cycles)) << "frame " << i;
  }
  // Around the change from 640 x 480 (60 Hz) to 320 x 200 (70 Hz) the frames follow the
  // refresh: 1/60 s apart before it, 1/70 s after.
  std::size_t change = 1;
  while (change < refreshes.size() &&
         !(refreshes[change - 1].mode == 0x12 && refreshes[change].mode == 0x13)) {
    ++change;
  }
  ASSERT_LT(change + 2, refreshes.size());
  EXPECT_NEAR(refreshes[change - 1].at_cycles - refreshes[change - 2].at_cycles, kTimerClockHz / 60,
              1);
  EXPECT_NEAR(refreshes[change + 2].at_cycles - refreshes[change + 1].at_cycles, kTimerClockHz / 70,
              1);
}

TEST_F(RecordingTest, TheKeyPromptsFirstFrameIsAtItsRefresh) {
  const std::vector<Refresh>& refreshes = refreshes_->all;
  std::size_t first = 0;
  while (first < refreshes.size() && !refreshes[first].prompt_shown) ++first;
  ASSERT_LT(first, refreshes.size());
  ASSERT_GT(first, 0u);
  // A new picture begins exactly there, and stays until the key.
  EXPECT_NE(back_->frame_bytes[first], back_->frame_bytes[first - 1]);
  EXPECT_EQ(back_->frame_bytes[first], back_->frame_bytes[first + 1]);
  EXPECT_LE(refreshes[first].at_cycles, kKeyAtCycles);
}

TEST_F(RecordingTest, TheFanfaresFirstNoteSoundsAtItsMachineTime) {
  const auto& timeline = pc_->machine.timer.speaker_timeline();
  // The rests play divisor 18, far above hearing: the first note is the first audible tone.
  const auto note = std::find_if(timeline.begin(), timeline.end(), [](const SpeakerChange& c) {
    return c.sounding && c.divisor > 0 && kTimerClockHz / c.divisor < 20'000;
  });
  ASSERT_NE(note, timeline.end());
  const std::uint64_t expected = SamplesBefore(note->at_cycles);
  // The default volume swings 10,000 either way; the first edge passes half of it at once.
  const auto first_loud = std::find_if(back_->samples.begin(), back_->samples.end(),
                                       [](std::int16_t s) { return std::abs(s) > 5000; });
  ASSERT_NE(first_loud, back_->samples.end());
  const auto at = static_cast<std::uint64_t>(first_loud - back_->samples.begin());
  EXPECT_GE(at + 1, expected);
  EXPECT_LE(at, expected + 1);
  EXPECT_EQ(back_->samples.size(), SamplesBefore(pc_->machine.clock.now_cycles()));
}

// A video file that only notes how long its pictures were held and which captions it got.
class HoldWatch final : public VideoFile {
 public:
  void OnRefresh(std::uint64_t at_cycles, PictureSource&) override {
    if (!held_) return;
    if (!held_since_) held_since_ = at_cycles;
    longest_hold_cycles = std::max(longest_hold_cycles, at_cycles - *held_since_);
  }
  void OnSamples(std::span<const std::int16_t>) override {}
  void Hold() override { held_ = true; }
  void WriteCaption(std::uint64_t start_cycles, std::uint64_t end_cycles,
                    const std::vector<std::string>& lines) override {
    captions.push_back(CaptionSpan{start_cycles, end_cycles, lines});
  }
  void Release() override {
    held_ = false;
    held_since_.reset();
  }
  void Finish(std::uint64_t) override {}

  std::uint64_t longest_hold_cycles = 0;
  std::vector<CaptionSpan> captions;

 private:
  bool held_ = false;
  std::optional<std::uint64_t> held_since_;
};

// A minute at the key prompt, its text on the screen all along: the pictures and sound wait
// for no caption longer than the bound, and the prompt's caption comes in pieces that follow
// each other without a gap.
TEST(RecordingHoldTest, ALongCaptionHoldsThePicturesOnlyForABoundedTime) {
  constexpr std::uint64_t kKeyCycles = 60 * kTimerClockHz;
  static HoldWatch* watch = nullptr;
  HoldWatch file;
  watch = &file;
  SimulatedPc pc;
  pc.QueueKeyAt(kKeyCycles, KeyWord{' ', 0x39});
  Refreshes refreshes;
  RecordRequest request;
  request.video_path = "watched.mkv";
  request.make_video_file = [](const VideoFileRequest&) -> std::unique_ptr<VideoFile> {
    struct Borrowed final : VideoFile {
      void OnRefresh(std::uint64_t at, PictureSource& p) override { watch->OnRefresh(at, p); }
      void OnSamples(std::span<const std::int16_t> s) override { watch->OnSamples(s); }
      void Hold() override { watch->Hold(); }
      void WriteCaption(std::uint64_t a, std::uint64_t b,
                        const std::vector<std::string>& l) override {
        watch->WriteCaption(a, b, l);
      }
      void Release() override { watch->Release(); }
      void Finish(std::uint64_t end) override { watch->Finish(end); }
    };
    return std::make_unique<Borrowed>();
  };
  request.width = 64;
  request.height = 48;
  request.caption_texts = ShownTexts();
  std::string error;
  auto recorder = Recorder::Create(
      request, pc.machine.keyboard, refreshes, [](const std::string&) {}, error);
  ASSERT_TRUE(recorder) << error;
  pc.machine.SetFrameSink(recorder.get());
  RunIntro(pc.machine);
  ASSERT_TRUE(recorder->Finish(pc.machine.clock.now_cycles()));
  pc.machine.SetFrameSink(nullptr);

  EXPECT_LE(file.longest_hold_cycles, kLongestCaptionHoldCycles + kTimerClockHz / 60);
  // The prompt's line, in the pieces that hold it, reaches from where it first shows to the key.
  std::vector<const CaptionSpan*> prompt;
  for (const CaptionSpan& span : file.captions) {
    if (std::find(span.lines.begin(), span.lines.end(), PromptText()) != span.lines.end()) {
      prompt.push_back(&span);
    }
  }
  ASSERT_GT(prompt.size(), 2u);
  for (std::size_t i = 1; i < prompt.size(); ++i) {
    EXPECT_EQ(prompt[i]->start_cycles, prompt[i - 1]->end_cycles) << "piece " << i;
  }
  EXPECT_GE(prompt.back()->end_cycles, kKeyCycles);
  EXPECT_LT(prompt.front()->start_cycles, 10 * kTimerClockHz);
}

}  // namespace
}  // namespace fade
