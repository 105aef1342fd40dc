#include "host/video_encoders/caption_track.h"

#include <algorithm>
#include <memory>

extern "C" {
#include <libavutil/mem.h>
}

#include "host/video_encoders/media_error.h"

namespace fade {
namespace {

// Both encoders take their captions as Advanced SubStation lines; this is the least header
// that describes them: white text at the bottom, centred.
constexpr const char* kStyleHeader =
    "[Script Info]\r\n"
    "ScriptType: v4.00+\r\n"
    "PlayResX: 384\r\n"
    "PlayResY: 288\r\n"
    "\r\n"
    "[V4+ Styles]\r\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,0\r\n"
    "\r\n"
    "[Events]\r\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

constexpr AVRational kMilliseconds{1, 1000};
constexpr std::size_t kLargestCaptionBytes = 4096;

// An event line of the header's format. Braces and backslashes would be taken as markup;
// the intro shows none, and any that came are shown as their nearest plain look-alikes.
std::string EventLine(const std::vector<std::string>& lines) {
  std::string event = "0,0,Default,,0,0,0,,";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) event += "\\N";
    for (const char c : lines[i]) {
      event += c == '{' ? '(' : c == '}' ? ')' : c == '\\' ? '/' : c;
    }
  }
  return event;
}

}  // namespace

CaptionTrack::CaptionTrack(MediaFile& file, AVCodecID codec)
    : file_(file), encoder_(codec, "captions"), buffer_(kLargestCaptionBytes) {
  AVCodecContext& c = encoder_.context();
  c.time_base = kMilliseconds;
  c.subtitle_header = reinterpret_cast<std::uint8_t*>(av_strdup(kStyleHeader));
  if (!c.subtitle_header) throw MediaError("out of memory");
  c.subtitle_header_size = static_cast<int>(std::char_traits<char>::length(kStyleHeader));
  encoder_.Open(file);
  av_dict_set(&encoder_.stream().metadata, "language", "eng", 0);
  av_dict_set(&encoder_.stream().metadata, "title", "Texts on the screen", 0);
}

void CaptionTrack::Write(std::uint64_t start_cycles, std::uint64_t end_cycles,
                         const std::vector<std::string>& lines) {
  std::int64_t start =
      av_rescale_q(static_cast<std::int64_t>(start_cycles), kCyclesTimeBase, kMilliseconds);
  const std::int64_t end =
      av_rescale_q(static_cast<std::int64_t>(end_cycles), kCyclesTimeBase, kMilliseconds);
  std::string event = EventLine(lines);
  // A caption shown for long comes in pieces. The MP4 muxer's fragments lose count of a timed
  // text whose piece begins at the very moment the last one ended (FFmpeg 5.1 ends in an
  // assertion), so there the next piece begins a millisecond later, between two refreshes.
  if (encoder_.context().codec_id == AV_CODEC_ID_MOV_TEXT && start == last_end_ &&
      event == last_event_) {
    ++start;
  }
  if (end <= start) return;
  last_end_ = end;
  last_event_ = event;
  AVSubtitleRect rect{};
  rect.type = SUBTITLE_ASS;
  rect.ass = event.data();
  AVSubtitleRect* rects[] = {&rect};
  AVSubtitle subtitle{};
  subtitle.num_rects = 1;
  subtitle.rects = rects;
  subtitle.pts = av_rescale_q(start, kMilliseconds, AVRational{1, AV_TIME_BASE});
  subtitle.end_display_time = static_cast<std::uint32_t>(end - start);
  const int size = CheckMedia(avcodec_encode_subtitle(&encoder_.context(), buffer_.data(),
                                                      static_cast<int>(buffer_.size()), &subtitle),
                              "cannot encode the captions");
  const PacketPtr packet = NewPacket();
  if (av_new_packet(packet.get(), size) < 0) throw MediaError("out of memory");
  std::copy_n(buffer_.data(), size, packet->data);
  packet->pts = packet->dts = start;
  packet->duration = end - start;
  encoder_.Write(file_, *packet);
}

}  // namespace fade
