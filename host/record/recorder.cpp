/*
 * Records a run. RecordingParts owns the picture, the caption tracker, the stills, the video file,
 * the WebVTT file and the caption hold; Recorder wraps it as a frame sink in front of `next`. Each
 * refresh builds the picture, feeds caption tracking and the video at file time (machine time less
 * start_at_cycles), and takes stills. It then passes the refresh on and looks for a Print Screen.
 * Failures writing video or captions become notices told through `tell`, and make Finish return
 * false. A failure at creation makes Create return null with the reason.
 */
#include "host/record/recorder.h"

#include <stdexcept>

#include "host/captions/caption_tracker.h"
#include "host/record/caption_hold.h"
#include "host/record/refresh_picture.h"
#include "host/record/stills.h"
#include "host/record/webvtt_file.h"
#include "host/video_file/container.h"

namespace fade {

// Everything a recording is made of, in the order it is made and finished.
class RecordingParts {
 public:
  explicit RecordingParts(const RecordRequest& request)
      : request_(request),
        picture_(request.width, request.height),
        tracker_(request.caption_texts, request.caption_flip_book),
        stills_(request.width, request.height, request.still_at_cycles, request.still_path,
                request.numbered_stills_folder) {}

  // Makes the files; throws, naming the file, when one cannot be made.
  void Create() {
    // A failure in either throws out of Create. The parts object that owns any file already made
    // is then dropped by Recorder::Create.
    if (request_.video_path) CreateVideo(*request_.video_path);
    if (request_.captions_path) {
      std::string error;
      captions_file_ = WebVttFile::Create(*request_.captions_path, error);
      if (!captions_file_)
        throw std::runtime_error("cannot write " + *request_.captions_path + ": " + error);
    }
  }

  void OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
    // The picture is begun first, because tracking and stills read its blink state and whether it
    // may differ.
    picture_.Begin(display, now_cycles);
    const std::uint64_t file_cycles = FileTime(now_cycles);
    // Cues are tracked only when a file will take them.
    if (video_ || captions_file_) {
      tracker_.Observe(display, picture_.blink_visible(), file_cycles, picture_.may_differ());
    }
    if (video_) {
      Guard([&] {
        // Captions are passed before the picture, so that a hold begun for a caption starting here
        // is in place before this refresh's picture goes into the file.
        PassCaptionsOn(file_cycles);
        video_->OnRefresh(file_cycles, picture_);
      });
    }
    // Stills go by machine time, not file time.
    stills_.OnRefresh(display, picture_.blink_visible(), now_cycles);
  }

  void TakeNumberedStill(const DisplayAdapter& display) {
    stills_.TakeNumbered(display, picture_.blink_visible());
  }

  void OnSamples(std::span<const std::int16_t> samples) {
    if (video_) Guard([&] { video_->OnSamples(samples); });
  }

  bool hears_sound() const { return video_ != nullptr; }

  bool Finish(std::uint64_t end_cycles) {
    // The tracker is finished first, so cues still shown end here and reach both the hold and the
    // captions file.
    tracker_.Finish(FileTime(end_cycles));
    if (video_) {
      Guard([&] {
        PassCaptionsOn(FileTime(end_cycles));
        video_->Finish(FileTime(end_cycles));
      });
    }
    if (captions_file_) {
      std::string error;
      if (!captions_file_->Write(tracker_.cues(), error)) {
        Fail("cannot write " + *request_.captions_path + ": " + error);
      }
    }
    stills_.Finish(end_cycles);
    return !failed_ && !stills_.failed();
  }

  bool missed_a_still() const { return stills_.missed(); }

  std::vector<std::string> TakeNotices() {
    std::vector<std::string> notices = stills_.TakeNotices();
    // The stills' notices come before the recording's own.
    notices.insert(notices.end(), notices_.begin(), notices_.end());
    notices_.clear();
    return notices;
  }

 private:
  // The files' time: machine time from the moment the run is shown from.
  std::uint64_t FileTime(std::uint64_t cycles) const {
    // The difference saturates at 0. Example: with start 1000, cycle 400 gives 0 and cycle 1500
    // gives 500.
    return cycles > request_.start_at_cycles ? cycles - request_.start_at_cycles : 0;
  }

  void CreateVideo(const std::string& path) {
    try {
      // Each failure here, including a missing factory, is rethrown with the path in front.
      if (!request_.make_video_file) throw std::runtime_error("the video encoders are missing");
      video_ = request_.make_video_file(
          VideoFileRequest{path, *ContainerOf(path), request_.width, request_.height});
    } catch (const std::exception& error) {
      throw std::runtime_error("cannot write " + path + ": " + error.what());
    }
  }

  void PassCaptionsOn(std::uint64_t file_cycles) {
    captions_.Pass(tracker_.TakeStarted(), tracker_.TakeEnded(), tracker_.any_shown(), file_cycles,
                   *video_);
  }

  // Runs a step of the recording; after a failure the recording stops where it is.
  template <typename Step>
  void Guard(const Step& step) {
    // Once one step has failed, the video gets nothing more.
    if (failed_) return;
    try {
      step();
    } catch (const std::exception& error) {
      // Guard wraps only video steps, so the notice names the video path.
      Fail("cannot write " + *request_.video_path + ": " + error.what());
    }
  }

  void Fail(std::string notice) {
    failed_ = true;
    notices_.push_back(std::move(notice));
  }

  RecordRequest request_;
  RefreshPicture picture_;
  CaptionTracker tracker_;
  Stills stills_;
  std::unique_ptr<VideoFile> video_;
  std::unique_ptr<WebVttFile> captions_file_;
  CaptionHold captions_;
  bool failed_ = false;
  std::vector<std::string> notices_;
};

std::unique_ptr<Recorder> Recorder::Create(const RecordRequest& request, const Keyboard& keyboard,
                                           FrameSink& next, Tell tell, std::string& error) {
  auto parts = std::make_unique<RecordingParts>(request);
  try {
    parts->Create();
  } catch (const std::exception& failure) {
    error = failure.what();
    return nullptr;
  }
  // A failure in making the files gives null, with the reason in `error`.
  return std::unique_ptr<Recorder>(new Recorder(std::move(parts), keyboard, next, std::move(tell)));
}

Recorder::Recorder(std::unique_ptr<RecordingParts> parts, const Keyboard& keyboard, FrameSink& next,
                   Tell tell)
    : parts_(std::move(parts)),
      tell_(std::move(tell)),
      keyboard_(keyboard),
      next_(next),
      print_screens_seen_(keyboard.print_screen_presses()) {}

Recorder::~Recorder() = default;

HostAnswer Recorder::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  parts_->OnRefresh(display, now_cycles);
  // The next sink runs before the check, because keys are delivered during its refresh.
  const HostAnswer answer = next_.OnRefresh(display, now_cycles);
  // Keys were delivered just now: a Print Screen among them takes the picture being shown.
  if (keyboard_.print_screen_presses() != print_screens_seen_) {
    print_screens_seen_ = keyboard_.print_screen_presses();
    parts_->TakeNumberedStill(display);
  }
  // Notices are told at each refresh, as soon as they arise.
  TellNotices();
  return answer;
}

void Recorder::OnSamples(std::span<const std::int16_t> samples) {
  parts_->OnSamples(samples);
}

bool Recorder::missed_a_still() const {
  return parts_->missed_a_still();
}

bool Recorder::hears_sound() const {
  return parts_->hears_sound();
}

bool Recorder::Finish(std::uint64_t end_cycles) {
  const bool finished = parts_->Finish(end_cycles);
  // Failures found while finishing are told before the result is returned.
  TellNotices();
  return finished;
}

void Recorder::TellNotices() {
  for (const std::string& notice : parts_->TakeNotices()) tell_(notice);
}

}  // namespace fade
