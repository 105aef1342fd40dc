/*
 * Picks the container from an output path's extension, with the path compared without regard to
 * case.
 */
#include "host/record/container.h"

#include <algorithm>
#include <cctype>

namespace fade {

bool HasExtension(std::string_view path, std::string_view ending) {
  // The path must be longer than the extension, so ".mkv" alone names no container.
  if (path.size() <= ending.size()) return false;
  return std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

std::optional<Container> ContainerOf(std::string_view path) {
  if (HasExtension(path, ".mkv")) return Container::kMatroska;
  if (HasExtension(path, ".mp4")) return Container::kMp4;
  return std::nullopt;
}

}  // namespace fade
