#pragma once

namespace fade {

// Run-time error numbers the console raises. The reader's refusals carry them too, so they
// live here, below both.
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kOutOfStringSpace = 14;

}  // namespace fade
