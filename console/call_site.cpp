#include "console/call_site.h"

#include <string_view>

namespace fade {

CodeLocation LocationOf(const CallSite& site) {
  std::string_view file = site.file_name();
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  // FNV-1a over the file's base name, folded to 16 bits: stable wherever the tree is built.
  std::uint32_t hash = 2166136261u;
  for (const char c : file) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return CodeLocation{static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF)),
                      static_cast<std::uint16_t>(site.line())};
}

}  // namespace fade
