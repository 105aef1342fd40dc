#pragma once

#include <string>

namespace fade {

// The intro's module-level variables: zero or empty when the driver starts.
struct FadeModule {
  float title_color = 0.0f;
  // Kept in memory so that every count of a typing pause is really carried out.
  volatile float typing_counter = 0.0f;
  std::string first_fanfare;
  std::string second_fanfare;
};

}  // namespace fade
