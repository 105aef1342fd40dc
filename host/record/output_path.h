#pragma once

#include <optional>
#include <string>

namespace fade {

// Why a file could not be written at `path`, found without creating or changing anything;
// nothing when it can be. A terminal is refused: nothing is ever written to one.
std::optional<std::string> CannotWrite(const std::string& path);

}  // namespace fade
