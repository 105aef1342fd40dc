#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/front_end/front_end.h"

namespace fade {

// A front end as the command line names it.
struct FrontEndEntry {
  std::string_view name;
  FrontEndFactory open;
  std::string_view cannot_open;  // the start of the one-line report when it does not open
};

// The name that picks the first front end that suits this computer.
inline constexpr std::string_view kAutomaticFrontEnd = "auto";

// Every front end, in the order `auto` tries them; the last one always opens.
extern const std::span<const FrontEndEntry> kFrontEnds;

// Opens the front end of that name, or for "auto" the first of `entries` that opens. Nothing
// when it cannot be opened, with the one-line reason in `error`.
std::unique_ptr<FrontEnd> OpenFrontEnd(std::span<const FrontEndEntry> entries,
                                       std::string_view name, FrontEndRequest request,
                                       std::string& error);

}  // namespace fade
