#pragma once

#include "host/video_encoders/audio_track.h"
#include "host/video_encoders/video_track.h"
#include "host/video_file/container.h"

namespace fade {

// What a kind of recording is made of. The container decides every stream's encoder here, in
// one place, rather than each stream asking which container it is in.
struct ContainerFormat {
  const char* muxer = nullptr;          // FFmpeg's name for the container
  const char* muxer_options = nullptr;  // the muxer's own, "key=value" joined by ':', or none
  VideoTrackMaker make_video = nullptr;
  SoundFormat sound;
  AVCodecID captions = AV_CODEC_ID_NONE;  // in the text format its players show
};

// The lossless master (.mkv): FFV1 at every refresh, FLAC with every sample, SubRip captions.
inline constexpr ContainerFormat kMatroskaFormat{
    "matroska", nullptr, &MakeEveryRefreshVideo,
    SoundFormat{AV_CODEC_ID_FLAC, AV_SAMPLE_FMT_S16, 0, FF_PROFILE_UNKNOWN}, AV_CODEC_ID_SUBRIP};

// For sharing (.mp4): H.264 at 60 frames a second, AAC-LC at 128 kbit/s, MPEG-4 timed text.
// Written in fragments, one from each key frame, after a header that describes the tracks:
// it starts to play before it has all arrived, and a file cut short (the program killed, the
// disk full) plays up to its last whole fragment. The header waits for the first fragment, so
// that its edit list can say how much of the sound is the encoder's priming.
inline constexpr ContainerFormat kMp4Format{
    "mp4", "movflags=+frag_keyframe+empty_moov+delay_moov+default_base_moof:use_editlist=1",
    &MakeSteadyRateVideo,
    SoundFormat{AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, 128'000, FF_PROFILE_AAC_LOW},
    AV_CODEC_ID_MOV_TEXT};

// The format of a kind of recording.
const ContainerFormat& FormatOf(Container container);

}  // namespace fade
