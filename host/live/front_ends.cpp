/*
 * Names the front ends and opens one of them. A named one either opens or fails with a one-line
 * reason, and an unknown name is reported. Auto picks the first entry, in list order, that opens.
 */
#include "host/live/front_ends.h"

#include "host/headless/headless_front_end.h"
#include "host/system/terminal_text.h"
#include "host/terminal/terminal_front_end.h"
#include "host/window/window_front_end.h"

namespace fade {

namespace {

constexpr FrontEndEntry kEntries[] = {
    {"window", OpenWindowFrontEnd, "cannot open a window"},
    {"terminal", OpenTerminalFrontEnd, "cannot show the intro in the terminal"},
    {"none", OpenHeadlessFrontEnd, "cannot run without a display"},
};

}  // namespace

const std::span<const FrontEndEntry> kFrontEnds = kEntries;

std::unique_ptr<FrontEnd> OpenFrontEnd(std::span<const FrontEndEntry> entries,
                                       std::string_view name, FrontEndRequest request,
                                       std::string& error) {
  if (name == kAutomaticFrontEnd) {
    // Marked automatic, a factory that does not suit may decline quietly, and the reasons for
    // declining are dropped.
    request.automatic = true;
    for (const FrontEndEntry& entry : entries) {
      std::string declined;
      if (auto front_end = entry.open(request, declined)) return front_end;
    }
    // With kFrontEnds this is never reached, since the headless entry always opens.
    error = "no front end can be opened";
    return nullptr;
  }
  for (const FrontEndEntry& entry : entries) {
    if (entry.name != name) continue;
    std::string reason;
    auto front_end = entry.open(request, reason);
    // This gives, for example, "cannot open a window: <reason>", where the reason, like the
    // unknown name below, is made terminal-safe before it is shown.
    if (!front_end) error = std::string(entry.cannot_open) + ": " + TerminalSafe(reason);
    return front_end;
  }
  error = "unknown display '" + TerminalSafe(name) + "'";
  return nullptr;
}

}  // namespace fade
