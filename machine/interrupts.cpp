/*
 * Keeps the 256-entry vector table and a map from far addresses to bound routines; raising a
 * vector runs whatever is bound at the address the vector holds now.
 */
#include "machine/interrupts.h"

namespace fade {

InterruptVectors::InterruptVectors() {
  // At power-on every vector points into the system's own code.
  for (unsigned v = 0; v < table_.size(); ++v) {
    // Vector 8 starts at F000:1080.
    table_[v] = FarPointer{0xF000, static_cast<std::uint16_t>(0x1000 + v * 16)};
  }
}

void InterruptVectors::Bind(FarPointer address, Routine routine) {
  routines_[address.linear_key()] = std::move(routine);
}

void InterruptVectors::Raise(std::uint8_t vector) const {
  Call(table_[vector]);
}

void InterruptVectors::Call(FarPointer address) const {
  const auto it = routines_.find(address.linear_key());
  if (it != routines_.end() && it->second) it->second();
}

}  // namespace fade
