#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>

namespace fade {

// A segment:offset address, as held in an interrupt vector.
struct FarPointer {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  constexpr std::uint32_t linear_key() const { return (std::uint32_t{segment} << 16) | offset; }
  friend constexpr bool operator==(FarPointer, FarPointer) = default;
};

// Vector numbers the program touches.
namespace vectors {
inline constexpr std::uint8_t kDivideError = 0x00;
inline constexpr std::uint8_t kOverflow = 0x04;
inline constexpr std::uint8_t kTimer = 0x08;
inline constexpr std::uint8_t kKeyboard = 0x09;
inline constexpr std::uint8_t kUserTimerTick = 0x1C;
inline constexpr std::uint8_t kCriticalError = 0x24;
inline constexpr std::uint8_t kSpareKeyboard = 0xEF;
inline constexpr std::uint8_t kSpareTimer = 0xF0;
}  // namespace vectors

// The interrupt vector table, and the routines that live at the addresses it can hold.
class InterruptVectors {
 public:
  using Routine = std::function<void()>;

  InterruptVectors();

  FarPointer Get(std::uint8_t vector) const { return table_[vector]; }
  void Set(std::uint8_t vector, FarPointer address) { table_[vector] = address; }

  // Makes `routine` the code found at `address`.
  void Bind(FarPointer address, Routine routine);
  // Runs the routine the vector points at; an address with no routine does nothing.
  void Raise(std::uint8_t vector) const;
  // Calls the routine at an address directly, as a handler chaining to a saved vector does.
  void Call(FarPointer address) const;

 private:
  std::array<FarPointer, 256> table_{};
  std::map<std::uint32_t, Routine> routines_;
};

}  // namespace fade
