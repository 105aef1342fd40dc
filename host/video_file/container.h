#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fade {

// The kinds of recording, chosen by the file's extension.
enum class Container : std::uint8_t {
  kMatroska,  // .mkv: the lossless master, a frame at every refresh
  kMp4,       // .mp4: for sharing, a steady 60 frames a second
};

// Whether a path ends in the extension `ending` (lower case, with its dot), in any case.
inline bool HasExtension(std::string_view path, std::string_view ending) {
  if (path.size() <= ending.size()) return false;
  return std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

// The container an output path asks for by its extension (in any case); nothing for others.
inline std::optional<Container> ContainerOf(std::string_view path) {
  if (HasExtension(path, ".mkv")) return Container::kMatroska;
  if (HasExtension(path, ".mp4")) return Container::kMp4;
  return std::nullopt;
}

}  // namespace fade
