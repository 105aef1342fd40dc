// Feeds arbitrary bytes to the terminal's key decoder, as a terminal would send them: in pieces,
// at moments apart. Each piece starts with a byte that gives its length (low 5 bits) and how
// long after the last piece it comes (high 3 bits, in steps of 20 ms, so the lone-Esc timeout
// falls inside and outside a sequence). Once nothing more comes, nothing is left waiting.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using std::chrono::milliseconds;
  fade::KeyDecoder decoder;
  std::vector<fade::PhysicalKey> keys;
  std::chrono::nanoseconds now{0};
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t control = data[at++];
    const std::size_t length = std::min<std::size_t>(control & 0x1F, size - at);
    now += milliseconds(20 * (control >> 5));
    decoder.Expire(now, keys);
    decoder.Feed(std::span(data + at, length), now, keys);
    at += length;
  }
  decoder.Expire(now + fade::KeyDecoder::kLoneEscTimeout, keys);
  Check(!decoder.waiting());
  return 0;
}
