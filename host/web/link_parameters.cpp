/*
 * Reads the run's optional inputs from the page's link and parses each one as the command line
 * would. A value that fails to parse leaves its field unset, and NoteIgnored puts a shortened copy
 * of it in the status line. The three parameters are independent, so one bad value never drops
 * another.
 */
#include "host/web/link_parameters.h"

#include <algorithm>
#include <string>

#include "host/run_options/run_options.h"
#include "host/web/page_imports.h"

namespace fade {
namespace {

// A note shows this much of a value at most: enough to recognise it.
constexpr std::size_t kShownValueBytes = 24;

std::optional<std::string> LinkParameter(const char* name) {
  std::string value(64, '\0');
  // The page returns the whole length even when it wrote fewer bytes. For a 100-byte value this
  // returns 100, so the buffer grows to 100 and a second call fills it.
  int length = fade_page_link_parameter(name, value.data(), static_cast<int>(value.size()));
  if (length < 0) return std::nullopt;
  if (static_cast<std::size_t>(length) > value.size()) {
    value.resize(static_cast<std::size_t>(length));
    length = fade_page_link_parameter(name, value.data(), length);
  }
  // Trims the buffer to the value's length. An empty value gives an empty string, not nullopt.
  value.resize(static_cast<std::size_t>(length));
  return value;
}

// `name` as the link writes it: "?key-at", "#t".
void NoteIgnored(const std::string& name, const std::string& value, const std::string& expected) {
  std::size_t end = std::min(value.size(), kShownValueBytes);
  // Cut between two characters of the UTF-8 text, not within one.
  while (end < value.size() && end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
    --end;
  }
  std::string shown = value.substr(0, end);
  if (end < value.size()) shown += "\u2026";
  const std::string note = name + "=" + shown + " is ignored: " + expected + " is expected.";
  fade_page_note(note.c_str());
}

}  // namespace

LinkParameters ReadLinkParameters() {
  LinkParameters link;
  if (const auto text = LinkParameter("time-of-day")) {
    link.time_of_day = ParseTimeOfDay(*text);
    if (!link.time_of_day) NoteIgnored("?time-of-day", *text, "a time of day HH:MM:SS.hh");
  }
  if (const auto text = LinkParameter("key-at")) {
    link.key_at_cycles = ParseMoment(*text);
    if (!link.key_at_cycles) {
      const auto latest = static_cast<int>(kLatestMomentSeconds);
      NoteIgnored("?key-at", *text, "a moment from 0 to " + std::to_string(latest) + " seconds");
    }
  }
  if (const auto text = LinkParameter("#t")) {
    link.start_at_cycles = ParseLinkMoment(*text);
    if (!link.start_at_cycles) NoteIgnored("#t", *text, "a moment in seconds or as M:SS");
  }
  return link;
}

}  // namespace fade
