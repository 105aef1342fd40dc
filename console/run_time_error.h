#pragma once

#include <string_view>

#include "console/call_site.h"
#include "console/music_reader/error_numbers.h"

namespace fade {

// The report's message for an error number; "Unprintable error" for a number without one.
std::string_view RunTimeErrorMessage(int number);

// Unwinds from a failing console operation to termination, which reports it.
struct RunTimeError {
  int number;
  CodeLocation where;
};

// Unwinds from wherever the program ends normally to termination.
struct ProgramEnd {};

[[noreturn]] void RaiseRunTimeError(int number, CodeLocation where);
[[noreturn]] inline void RaiseRunTimeError(int number, const CallSite& site) {
  RaiseRunTimeError(number, LocationOf(site));
}

}  // namespace fade
