#pragma once

#include "host/video_encoders/audio_track.h"
#include "host/video_encoders/video_track.h"
#include "host/video_file/container.h"

namespace fade {

// What a kind of recording is made of. The container decides every stream's encoder here, in
// one place, rather than each stream asking which container it is in.
struct ContainerFormat {
  const char* muxer = nullptr;     // FFmpeg's name for the container
  const char* movflags = nullptr;  // the MP4 muxer's flags, or none
  VideoTrackMaker make_video = nullptr;
  SoundFormat sound;
  AVCodecID captions = AV_CODEC_ID_NONE;  // in the text format its players show
};

// The lossless master (.mkv): FFV1 at every refresh, FLAC with every sample, SubRip captions.
inline constexpr ContainerFormat kMatroskaFormat{
    "matroska", nullptr, &MakeEveryRefreshVideo,
    SoundFormat{AV_CODEC_ID_FLAC, AV_SAMPLE_FMT_S16, 0, FF_PROFILE_UNKNOWN}, AV_CODEC_ID_SUBRIP};

// For sharing (.mp4): H.264 at 60 frames a second, AAC-LC at 128 kbit/s, MPEG-4 timed text.
// Its index goes first, so that it starts to play before it has all arrived.
inline constexpr ContainerFormat kMp4Format{
    "mp4", "+faststart", &MakeSteadyRateVideo,
    SoundFormat{AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, 128'000, FF_PROFILE_AAC_LOW},
    AV_CODEC_ID_MOV_TEXT};

// The format of a kind of recording.
const ContainerFormat& FormatOf(Container container);

}  // namespace fade
