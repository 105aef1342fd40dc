#pragma once

#include <memory>
#include <string>

#include "host/front_end/front_end.h"

namespace fade {

// The intro in a desktop window (SDL2), sounding through the sound card when there is one.
// When the intro has run to its end the window keeps its last screen until a key or a close.
std::unique_ptr<FrontEnd> OpenWindowFrontEnd(const FrontEndRequest& request, std::string& error);

}  // namespace fade
