#pragma once

namespace fade {

// The host's wish that the program end (its window closed, a termination signal), made at a
// display refresh. The program takes it once, at its next piece of work, and ends through its
// normal termination, which then runs without being asked again.
class EndRequest {
 public:
  void Make() { made_ = true; }
  bool made() const { return made_; }
  // True the first time it is asked after the request was made.
  bool Take() {
    const bool take = made_ && !taken_;
    taken_ = taken_ || take;
    return take;
  }

 private:
  bool made_ = false;
  bool taken_ = false;
};

}  // namespace fade
