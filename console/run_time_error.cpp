/*
 * Maps error numbers to report messages by a linear search of a fixed table, and raises a run-time
 * error by throwing a RunTimeError that carries the number and the code location.
 */
#include "console/run_time_error.h"

#include <array>
#include <utility>

namespace fade {
namespace {

constexpr std::array<std::pair<int, std::string_view>, 6> kMessages = {{
    {kIllegalFunctionCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kOutOfMemory, "Out of memory"},
    {kDivisionByZero, "Division by zero"},
    {kTypeMismatch, "Type mismatch"},
    {kOutOfStringSpace, "Out of string space"},
}};

}  // namespace

std::string_view RunTimeErrorMessage(int number) {
  for (const auto& [n, message] : kMessages) {
    if (n == number) return message;
  }
  return "Unprintable error";
}

void RaiseRunTimeError(int number, CodeLocation where) {
  throw RunTimeError{number, where};
}

}  // namespace fade
