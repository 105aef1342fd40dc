#pragma once

#include <cstdint>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace fade {

// Where in the program a console operation was called from.
#if __has_include(<source_location>)
using CallSite = std::source_location;
#else
// The web build's standard library lacks <source_location>; the compiler's builtins give the
// same two facts, taken at the call of the function whose default argument calls current().
class CallSite {
 public:
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    std::uint_least32_t line = __builtin_LINE()) noexcept {
    return CallSite(file, line);
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }

 private:
  constexpr CallSite(const char* file, std::uint_least32_t line) : file_(file), line_(line) {}
  const char* file_;
  std::uint_least32_t line_;
};
#endif

// The place a run-time error report names: two 16-bit numbers. The first identifies the source
// file of the failing call (a hash of its name), the second is the line of the call.
struct CodeLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend constexpr bool operator==(CodeLocation, CodeLocation) = default;
};

CodeLocation LocationOf(const CallSite& site);

}  // namespace fade
