#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/video_encoders/media_handles.h"
#include "host/video_encoders/plain_file_output.h"
#include "machine/clock.h"

namespace fade {

struct ContainerFormat;

// The machine's own time base: timer-clock cycles.
inline constexpr AVRational kCyclesTimeBase{1, static_cast<int>(kTimerClockHz)};

// A media file being written: its streams, then their packets in time order. While held, the
// pictures and sound wait, so that a caption whose length is only known at its end can still
// go in before the pictures and sound of its time. Every failure throws MediaError.
class MediaFile {
 public:
  // Prepares the file; nothing is created until Open.
  MediaFile(std::string path, const ContainerFormat& format);
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  // Whether encoders must give their stream headers apart from the packets.
  bool wants_global_headers() const;

  // A stream carrying what `encoder` (opened) makes.
  AVStream* AddStream(const AVCodecContext& encoder);
  // Creates the file and writes the header. The streams' time bases are final from here.
  void Open();
  // Whether Open created the file (it was not there before), even if it then failed.
  bool created() const { return output_ && output_->created(); }

  // Writes a packet of a stream, stamped in that stream's time base; takes its reference.
  void Write(AVPacket& packet);
  void Hold() { held_ = true; }
  // Writes the packets held so far and writes on from now.
  void Release();

  // Writes what is held and the index, and closes the file.
  void Finish();

 private:
  std::string path_;
  const ContainerFormat& format_;
  std::unique_ptr<PlainFileOutput> output_;  // outlives the context, which writes to it
  OutputContextPtr context_;
  bool opened_ = false;
  bool finished_ = false;
  bool held_ = false;
  std::deque<PacketPtr> waiting_;
};

}  // namespace fade
