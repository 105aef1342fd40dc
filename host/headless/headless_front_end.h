#pragma once

#include <memory>
#include <string>

#include "host/front_end/front_end.h"

namespace fade {

// No picture. Keys come from standard input: raw keys from a terminal, else (redirected) one
// byte per key poll, read by the machine itself.
std::unique_ptr<FrontEnd> OpenHeadlessFrontEnd(const FrontEndRequest& request, std::string& error);

}  // namespace fade
