/*
 * Allocates owned frames and packets, throwing MediaError when memory runs out, and sets
 * dictionary options.
 */
#include "host/video_encoders/media_handles.h"

#include "host/video_encoders/media_error.h"

namespace fade {

FramePtr NewFrame() {
  FramePtr frame(av_frame_alloc());
  if (!frame) throw MediaError("out of memory");
  return frame;
}

PacketPtr NewPacket() {
  PacketPtr packet(av_packet_alloc());
  if (!packet) throw MediaError("out of memory");
  return packet;
}

void SetOption(DictionaryPtr& options, const char* key, const char* value) {
  // Released for av_dict_set to make or move, then retaken before CheckMedia can throw.
  AVDictionary* raw = options.release();
  const int result = av_dict_set(&raw, key, value, 0);
  options.reset(raw);
  CheckMedia(result, "cannot set up the recording");
}

}  // namespace fade
