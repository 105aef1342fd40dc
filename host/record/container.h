#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fade {

// The kinds of recording, chosen by the file's extension.
enum class Container : std::uint8_t {
  kMatroska,  // .mkv: the lossless master, a frame at every refresh
  kMp4,       // .mp4: for sharing, a steady 60 frames a second
};

// The container an output path asks for by its extension (in any case); nothing for others.
std::optional<Container> ContainerOf(std::string_view path);

// Whether a path ends in the extension `ending` (lower case, with its dot), in any case.
bool HasExtension(std::string_view path, std::string_view ending);

}  // namespace fade
