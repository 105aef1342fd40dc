#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "host/front_end/front_end.h"

namespace fade::testing {

// A front end whose parts a test sets: it notes what it was shown, delivers keys through a
// script, wants the end when told, and has the clock it is given.
class FakeFrontEnd final : public FrontEnd {
 public:
  explicit FakeFrontEnd(RunClock clock = {}) : clock_(clock) {}

  void Show(const DisplayAdapter& display, bool blink_visible) override {
    generations.push_back(display.generation());
    blink.push_back(blink_visible);
    if (on_show) on_show(display);
  }
  void DeliverKeys(Keyboard& keyboard) override {
    ++deliveries;
    if (deliver) deliver(keyboard, *this);
  }
  bool wants_end() const override { return closed; }
  void WaitForInput(std::chrono::milliseconds timeout) override {
    waits.push_back(timeout);
    if (on_wait) on_wait(timeout);
  }
  bool shows_screen() const override { return true; }
  RunClock clock() override { return clock_; }
  void Finish(const DisplayAdapter&, bool, RunEnd how) override { finished = how; }

  std::vector<std::uint64_t> generations;  // of each picture shown
  std::vector<bool> blink;
  std::function<void(const DisplayAdapter&)> on_show;
  std::function<void(Keyboard&, FakeFrontEnd&)> deliver;
  std::vector<std::chrono::milliseconds> waits;
  std::function<void(std::chrono::milliseconds)> on_wait;
  int deliveries = 0;
  bool closed = false;
  std::optional<RunEnd> finished;

 private:
  RunClock clock_;
};

}  // namespace fade::testing
