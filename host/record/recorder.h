#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/video_file/video_file.h"
#include "machine/host_interfaces.h"
#include "machine/keyboard.h"
#include "sound/sound_sink.h"

namespace fade {

// The default size of recordings and enlarged stills, and the largest one taken.
inline constexpr int kDefaultRecordWidth = 1440;
inline constexpr int kDefaultRecordHeight = 1080;
inline constexpr int kLargestRecordWidth = 3840;
inline constexpr int kLargestRecordHeight = 2880;

// What a run keeps besides showing it.
struct RecordRequest {
  std::optional<std::string> video_path;     // .mkv or .mp4
  VideoFileMaker make_video_file = nullptr;  // the encoders, needed for a video
  int width = kDefaultRecordWidth;           // of the video and the enlarged stills, 4:3
  int height = kDefaultRecordHeight;
  std::optional<std::string> captions_path;    // WebVTT
  std::vector<std::string> caption_texts;      // the texts the intro shows to be read
  std::vector<std::string> caption_flip_book;  // the title's flip-book: one caption for them
  std::optional<std::uint64_t> still_at_cycles;
  std::optional<std::string> still_path;
  std::string numbered_stills_folder = ".";  // where Print Screen's stills go
  // The moment the run is shown from: the video's and the captions' time 0. A still's moment
  // stays the intro's own time.
  std::uint64_t start_at_cycles = 0;
};

class RecordingParts;

// Watches every display refresh before passing it on, and hears the sound: the video with its
// sound and captions, the captions file, and the stills (at a set moment, and at every Print
// Screen pressed on `keyboard`). Nothing it meets stops the run: what happens (a still saved,
// a file that failed) is told through `tell`, a line at a time, as it happens.
class Recorder final : public FrameSink, public SoundSink {
 public:
  // Creates the files; nothing, with the one-line reason, when one of them cannot be made.
  using Tell = std::function<void(const std::string& line)>;
  static std::unique_ptr<Recorder> Create(const RecordRequest& request, const Keyboard& keyboard,
                                          FrameSink& next, Tell tell, std::string& error);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;
  void OnSamples(std::span<const std::int16_t> samples) override;

  // Whether the sound is wanted (a video is being made).
  bool hears_sound() const;

  // The run ended at `end_cycles` with all its sound given: finishes every file. False when one
  // of them could not be written (the reason told).
  bool Finish(std::uint64_t end_cycles);
  // Whether the still of a set moment was never made: the run ended before it (told).
  bool missed_a_still() const;

 private:
  Recorder(std::unique_ptr<RecordingParts> parts, const Keyboard& keyboard, FrameSink& next,
           Tell tell);
  void TellNotices();

  std::unique_ptr<RecordingParts> parts_;
  Tell tell_;
  const Keyboard& keyboard_;
  FrameSink& next_;
  std::uint64_t print_screens_seen_ = 0;
};

}  // namespace fade
