#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fade {

// Samples passed from one producer thread to one consumer thread without locks. Positions
// count every sample ever written or read; the buffer index is the position modulo the size.
class SampleRing {
 public:
  // `capacity` is rounded up to a power of two.
  explicit SampleRing(std::size_t capacity);

  std::size_t capacity() const { return buffer_.size(); }

  // Producer: writes as many samples as fit; returns how many did.
  std::size_t Write(std::span<const std::int16_t> samples);
  // Consumer: reads up to `out.size()` samples; returns how many it got.
  std::size_t Read(std::span<std::int16_t> out);

  std::uint64_t written() const { return write_position_.load(std::memory_order_acquire); }
  std::uint64_t read() const { return read_position_.load(std::memory_order_acquire); }

 private:
  std::vector<std::int16_t> buffer_;
  std::size_t mask_;
  std::atomic<std::uint64_t> write_position_{0};
  std::atomic<std::uint64_t> read_position_{0};
};

}  // namespace fade
