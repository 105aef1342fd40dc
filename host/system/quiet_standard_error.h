#pragma once

namespace fade {

// Standard error goes to the null device for the life of this object. Libraries report a
// missing display or sound card in lines of their own; the program says it once, in its own
// line, so they are kept quiet while a device opens.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace fade
