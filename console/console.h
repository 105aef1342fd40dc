/*
 * Gathers one machine's console services into a single object that cannot be copied. Members are
 * built in declaration order, which the constructor relies on.
 */
#pragma once

#include "console/input.h"
#include "console/lifecycle.h"
#include "console/music.h"
#include "console/processor.h"
#include "console/screen.h"
#include "machine/machine.h"

namespace fade {

// The console services the intro runs on, over one machine.
struct Console {
  explicit Console(Machine& m)
      : machine(m),
        processor(m),
        screen(m),
        lifecycle(m, screen, processor),
        input(m, lifecycle),
        music(m, lifecycle.hooks()) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Machine& machine;
  // Lifecycle takes screen and processor, input takes lifecycle, and music takes lifecycle's
  // hooks, so the services' order here must stay.
  Processor processor;
  Screen screen;
  Lifecycle lifecycle;
  Input input;
  Music music;
};

}  // namespace fade
