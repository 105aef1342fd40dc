#include "host/video_encoders/container_format.h"

#include "host/video_encoders/media_error.h"

namespace fade {

const ContainerFormat& FormatOf(Container container) {
  // No default: a kind of recording added without its format does not compile (-Wswitch).
  switch (container) {
    case Container::kMatroska:
      return kMatroskaFormat;
    case Container::kMp4:
      return kMp4Format;
  }
  throw MediaError("no such kind of recording");
}

}  // namespace fade
