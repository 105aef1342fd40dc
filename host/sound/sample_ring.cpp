#include "host/sound/sample_ring.h"

#include <algorithm>
#include <bit>

namespace fade {

SampleRing::SampleRing(std::size_t capacity)
    : buffer_(std::bit_ceil(std::max<std::size_t>(capacity, 1))), mask_(buffer_.size() - 1) {}

std::size_t SampleRing::Write(std::span<const std::int16_t> samples) {
  const std::uint64_t write = write_position_.load(std::memory_order_relaxed);
  const std::uint64_t read = read_position_.load(std::memory_order_acquire);
  const auto room = static_cast<std::size_t>(buffer_.size() - (write - read));
  const std::size_t n = std::min(room, samples.size());
  for (std::size_t i = 0; i < n; ++i) buffer_[(write + i) & mask_] = samples[i];
  // The samples are in place before the consumer can see the new position.
  write_position_.store(write + n, std::memory_order_release);
  return n;
}

std::size_t SampleRing::Read(std::span<std::int16_t> out) {
  const std::uint64_t read = read_position_.load(std::memory_order_relaxed);
  const std::uint64_t write = write_position_.load(std::memory_order_acquire);
  const auto available = static_cast<std::size_t>(write - read);
  const std::size_t n = std::min(available, out.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = buffer_[(read + i) & mask_];
  // The slots are free for the producer only once they have been copied out.
  read_position_.store(read + n, std::memory_order_release);
  return n;
}

}  // namespace fade
