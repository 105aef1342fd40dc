// Feeds arbitrary bytes to the PSF font reader as the font tool would read a file. A font it
// accepts must hold whole glyphs for every glyph its Unicode table names.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "fonts/psf_font.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto font = fade::ReadPsfFont(std::span(data, size), error);
  if (!font) {
    Check(!error.empty());
    return 0;
  }
  Check(font->width == 8);
  Check(font->bytes_per_glyph >= font->height);
  for (const auto* index : {&font->glyph_of, &font->drawn_for}) {
    for (const auto& [character, glyph] : *index) {
      Check(glyph < font->glyph_count());
      // The rows the tool copies are inside the glyph data.
      Check((glyph + 1) * std::size_t{font->bytes_per_glyph} <= font->glyphs.size());
    }
  }
  return 0;
}
