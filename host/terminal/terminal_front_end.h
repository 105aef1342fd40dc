#pragma once

#include <memory>
#include <string>

#include "host/front_end/front_end.h"

namespace fade {

// The intro drawn in the terminal on standard output, its keys read raw from it. When the
// intro has run to its end, the rows of its closing screen stay on the terminal.
std::unique_ptr<FrontEnd> OpenTerminalFrontEnd(const FrontEndRequest& request, std::string& error);

}  // namespace fade
