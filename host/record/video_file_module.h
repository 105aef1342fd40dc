#pragma once

#include <string>

#include "host/video_file/video_file.h"

namespace fade {

// The video encoders, loaded from their module: next to the program (as built), else where
// the program's installation keeps it. Nothing, with the one-line reason, when it cannot be
// loaded.
VideoFileMaker LoadVideoFileModule(std::string& error);

}  // namespace fade
