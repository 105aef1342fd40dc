#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/sharp_scaler.h"
#include "machine/display_adapter.h"

namespace fade {

// Where the two files of a still go: the picture at the mode's own size, and enlarged to 4:3.
struct StillPaths {
  std::string own;
  std::string enlarged;
};
// "shot.png" gives shot.png and shot-4x3.png.
StillPaths StillPathsFor(const std::string& path);
// The numbered stills Print Screen takes: fade-001.png and fade-001-4x3.png in `folder`.
StillPaths NumberedStillPaths(const std::string& folder, int number);

// The stills of a run: one at a set moment of machine time (the last refresh at or before it),
// and one at each Print Screen. Each is written twice: the mode's own pixels, and the 4:3
// enlargement at the recording's size. What happened is told in notices, one line each.
class Stills {
 public:
  Stills(int width, int height, std::optional<std::uint64_t> at_cycles,
         std::optional<std::string> path, std::string numbered_folder = ".");

  // A refresh at `now_cycles` shows `display`: the still of the set moment is taken when it
  // is due.
  void OnRefresh(const DisplayAdapter& display, bool blink_visible, std::uint64_t now_cycles);
  // Print Screen: the picture shown now, in the next free numbered files.
  void TakeNumbered(const DisplayAdapter& display, bool blink_visible);
  // The run has ended at `end_cycles`: a set moment after its last refresh is taken from that
  // refresh; one the run never reached is told, and missed.
  void Finish(std::uint64_t end_cycles);

  // The notices since the last call.
  std::vector<std::string> TakeNotices();
  // Whether a still could not be written.
  bool failed() const { return failed_; }
  // Whether the set moment lay past the run's end, so its still was never made.
  bool missed() const { return missed_; }

 private:
  void SaveSetMoment();
  bool Save(const DisplayAdapter& display, bool blink_visible, const StillPaths& paths,
            bool exclusive, std::string& error);

  SharpScaler scaler_;
  std::optional<std::uint64_t> at_cycles_;
  std::optional<std::string> path_;
  std::string numbered_folder_;
  int next_number_ = 1;
  // The last refresh at or before the set moment, until it is written.
  std::optional<DisplayAdapter> candidate_;
  bool candidate_blink_visible_ = true;
  bool taken_ = false;
  bool failed_ = false;
  bool missed_ = false;
  std::vector<std::string> notices_;
};

}  // namespace fade
