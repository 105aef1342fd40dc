/*
 * Writes the run's stills as PNG pairs, the mode's own pixels and the 4:3 enlargement. For the set
 * moment, OnRefresh keeps a copy of the latest display at or before it and saves that copy once a
 * refresh reaches the moment; Finish saves it when the run ends first. Print Screen stills go to
 * the first numbered pair where neither file exists yet. Every outcome becomes a line that the
 * caller drains with TakeNotices, and the failed and missed flags sum them up.
 */
#include "host/record/stills.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include "host/record/png_file.h"
#include "machine/clock.h"
#include "machine/rasteriser.h"

namespace fade {
namespace {

// Numbered stills stop being looked for after this many.
constexpr int kMostNumbered = 9999;

// Any entry that stat can see counts, whatever its kind.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Cycles as seconds of the timer clock: a count worth one and a half clock seconds gives "1.50 s"
// with two decimals.
std::string Seconds(std::uint64_t cycles, int decimals = 2) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f s", decimals, static_cast<double>(cycles) / kTimerClockHz);
  return text;
}

// Two moments shown as different numbers: with as many decimals as that takes.
std::pair<std::string, std::string> SecondsApart(std::uint64_t a, std::uint64_t b) {
  constexpr int kMostDecimals = 6;  // a cycle is less than a microsecond
  // Decimals are added from 2 until the two texts differ or 6 are used; moments that still round
  // alike at six are shown alike.
  int decimals = 2;
  while (decimals < kMostDecimals && Seconds(a, decimals) == Seconds(b, decimals)) ++decimals;
  return {Seconds(a, decimals), Seconds(b, decimals)};
}

}  // namespace

StillPaths StillPathsFor(const std::string& path) {
  constexpr std::string_view kExtension = ".png";
  // The last four characters are dropped as the extension without being checked, then put back
  // after -4x3: "shot.jpg" gives "shot-4x3.jpg", while "ab", shorter than four, gives "ab-4x3".
  const std::string stem =
      path.size() >= kExtension.size() ? path.substr(0, path.size() - kExtension.size()) : path;
  return StillPaths{path, stem + "-4x3" + path.substr(stem.size())};
}

StillPaths NumberedStillPaths(const std::string& folder, int number) {
  char name[32];
  // %03d pads to at least three digits: 7 gives fade-007, 1234 gives fade-1234.
  std::snprintf(name, sizeof name, "fade-%03d", number);
  // An empty folder or "." puts the files in the working folder, with no prefix.
  const std::string stem = (folder.empty() || folder == "." ? "" : folder + "/") + name;
  return StillPaths{stem + ".png", stem + "-4x3.png"};
}

Stills::Stills(int width, int height, std::optional<std::uint64_t> at_cycles,
               std::optional<std::string> path, std::string numbered_folder)
    : scaler_(width, height),
      at_cycles_(at_cycles),
      path_(std::move(path)),
      numbered_folder_(std::move(numbered_folder)) {}

void Stills::OnRefresh(const DisplayAdapter& display, bool blink_visible,
                       std::uint64_t now_cycles) {
  // There is nothing to do without both a moment and a path, or once the still is taken.
  if (!at_cycles_ || !path_ || taken_) return;
  // Before any refresh nothing is shown: the first refresh stands for the moments before it.
  if (now_cycles <= *at_cycles_ || !candidate_) {
    candidate_ = display;
    candidate_blink_visible_ = blink_visible;
    // Only a refresh before the moment waits. One exactly at it is saved itself, and one past it
    // saves the refresh kept before it, or itself when no earlier refresh was seen.
    if (now_cycles < *at_cycles_) return;
  }
  SaveSetMoment();
}

void Stills::SaveSetMoment() {
  // This is marked first so that a failed write is not retried at later refreshes.
  taken_ = true;
  std::string error;
  const StillPaths paths = StillPathsFor(*path_);
  // The files were asked for by name: only a failure is told.
  if (!Save(*candidate_, candidate_blink_visible_, paths, false, error)) {
    failed_ = true;
    notices_.push_back("cannot write " + paths.own + ": " + error);
  }
  candidate_.reset();
}

void Stills::TakeNumbered(const DisplayAdapter& display, bool blink_visible) {
  // The search starts after the last number saved. A failed write leaves the number unchanged, so
  // the next Print Screen tries it again.
  for (; next_number_ <= kMostNumbered; ++next_number_) {
    const StillPaths paths = NumberedStillPaths(numbered_folder_, next_number_);
    // A number is skipped when either of its two files is already there.
    if (Exists(paths.own) || Exists(paths.enlarged)) continue;
    std::string error;
    if (Save(display, blink_visible, paths, true, error)) {
      notices_.push_back("saved " + paths.own + " and " + paths.enlarged);
      ++next_number_;
    } else {
      notices_.push_back("cannot write " + paths.own + ": " + error);
    }
    return;
  }
  // From here on next_number_ is past the limit, so every later press tells this at once.
  notices_.push_back("no free number for a screenshot is left");
}

void Stills::Finish(std::uint64_t end_cycles) {
  if (!at_cycles_ || !path_ || taken_) return;
  // A moment after the last refresh, before the end: the picture shown then is that refresh's.
  if (*at_cycles_ <= end_cycles && candidate_) {
    SaveSetMoment();
    return;
  }
  // This is reached when the moment lies past the end or when no refresh was ever seen.
  missed_ = true;
  // The two moments are shown with enough decimals to differ, so the notice never prints two equal
  // times.
  const auto [end, moment] = SecondsApart(end_cycles, *at_cycles_);
  notices_.push_back("the run ended at " + end + ", before the screenshot at " + moment +
                     "; none was taken");
}

std::vector<std::string> Stills::TakeNotices() {
  // The list is left empty, so each notice is handed over once.
  return std::exchange(notices_, {});
}

bool Stills::Save(const DisplayAdapter& display, bool blink_visible, const StillPaths& paths,
                  bool exclusive, std::string& error) {
  Picture own;
  Rasterise(display, blink_visible, own);
  // The own-size file is written first; when it fails, the enlarged file is not attempted.
  if (!WritePng(paths.own, PixelRows{own.width, own.height, own.width, own.pixels}, exclusive,
                error)) {
    return false;
  }
  const std::vector<std::uint32_t> enlarged = scaler_.Scale(own);
  return WritePng(paths.enlarged,
                  PixelRows{scaler_.width(), scaler_.height(), scaler_.width(), enlarged},
                  exclusive, error);
}

}  // namespace fade
