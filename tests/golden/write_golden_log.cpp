// Prints the golden run's log: regenerates tests/golden/intro_run.log (see the README).
#include <cstdio>

#include "golden/golden_log.h"

int main() {
  for (const std::string& line : fade::testing::GoldenRunLog()) std::printf("%s\n", line.c_str());
  return 0;
}
