/*
 * Checks SampleRing, a fixed-size queue of 16-bit samples. Write takes as many samples as fit and
 * returns that count. Read returns up to the span's size of the samples that are waiting. One test
 * traces wrapping step by step, and the other passes a long stream from a writer thread to a
 * reader thread.
 */
#include "host/sound/sample_ring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace fade {
namespace {

TEST(SampleRingTest, WrapsAroundAndNeverOverwritesUnreadSamples) {
  SampleRing ring(6);  // rounded up to 8
  ASSERT_EQ(ring.capacity(), 8u);
  std::vector<std::int16_t> out(8);
  struct Step {
    std::vector<std::int16_t> write;
    std::size_t accepted;
    std::size_t read;
    std::vector<std::int16_t> got;
  };
  // Writing 5 and reading 3 leaves 2 waiting, so the next write fits only 8 − 2 = 6 and refuses 11
  // and 12. The read of 8 then runs past the end of storage, and the last read gets nothing.
  const std::vector<Step> steps = {
      {{1, 2, 3, 4, 5}, 5, 3, {1, 2, 3}},
      {{6, 7, 8, 9, 10, 11, 12}, 6, 0, {}},  // 2 waiting: room for 6 only
      {{}, 0, 8, {4, 5, 6, 7, 8, 9, 10, 11}},
      {{}, 0, 8, {}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    EXPECT_EQ(ring.Write(s.write), s.accepted) << "step " << i;
    const std::size_t got = ring.Read(std::span(out).first(s.read));
    EXPECT_EQ(
        std::vector<std::int16_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(got)),
        s.got)
        << "step " << i;
  }
  // These are totals of all samples ever written and read, not positions in the ring.
  EXPECT_EQ(ring.written(), 11u);
  EXPECT_EQ(ring.read(), 11u);
}

TEST(SampleRingTest, PassesEverySampleInOrderBetweenTwoThreads) {
  constexpr int kSamples = 300'000;
  SampleRing ring(64);
  std::vector<std::int16_t> received;
  received.reserve(kSamples);
  std::thread consumer([&] {
    std::int16_t chunk[17];
    while (received.size() < kSamples) {
      const std::size_t n = ring.Read(chunk);
      received.insert(received.end(), chunk, chunk + n);
      if (n == 0) std::this_thread::yield();
    }
  });
  // Values wrap past 32,767 as int16, which matches the cast of i in the final check. Chunks of 23
  // and 17 against a ring of 64 make the wrap points fall at varying offsets.
  std::int16_t next = 0;
  for (int sent = 0; sent < kSamples;) {
    std::int16_t chunk[23];
    const int n = std::min(23, kSamples - sent);
    for (int i = 0; i < n; ++i) chunk[i] = static_cast<std::int16_t>(next + i);
    const std::size_t accepted = ring.Write(std::span(chunk, static_cast<std::size_t>(n)));
    // Only accepted samples advance the count, so after a partial write the rest are sent again
    // and the sequence stays unbroken.
    next = static_cast<std::int16_t>(next + static_cast<int>(accepted));
    sent += static_cast<int>(accepted);
    if (accepted == 0) std::this_thread::yield();
  }
  consumer.join();
  for (int i = 0; i < kSamples; ++i) {
    ASSERT_EQ(received[static_cast<std::size_t>(i)], static_cast<std::int16_t>(i)) << i;
  }
}

}  // namespace
}  // namespace fade
