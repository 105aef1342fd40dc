/*
 * Turns caption cues into WebVTT text and writes it to a file opened when the run starts. The
 * single Write writes the text and closes the file, and the destructor closes the file only when
 * Write never ran.
 */
#include "host/record/webvtt_file.h"

#include <cerrno>
#include <cstring>

#include "machine/clock.h"

namespace fade {
namespace {

std::string Timestamp(std::uint64_t cycles) {
  // Adding half a clock second before dividing rounds to the nearest millisecond: exactly 1.5 ms
  // worth of cycles gives 2 ms.
  const std::uint64_t ms = (cycles * 1000 + kTimerClockHz / 2) / kTimerClockHz;
  char text[32];
  // Hours are not wrapped: 3,725,004 ms gives 01:02:05.004.
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu.%03llu",
                static_cast<unsigned long long>(ms / 3'600'000),
                static_cast<unsigned long long>(ms / 60'000 % 60),
                static_cast<unsigned long long>(ms / 1000 % 60),
                static_cast<unsigned long long>(ms % 1000));
  return text;
}

// Text in a cue: the three characters WebVTT gives a meaning are written as references.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string WebVttText(std::span<const Cue> cues) {
  std::string text = "WEBVTT\n";
  for (const Cue& cue : cues) {
    // Each cue is a blank line, its time range and its escaped text; no cues give only the header
    // line.
    text.append("\n").append(Timestamp(cue.start_cycles)).append(" --> ");
    text.append(Timestamp(cue.end_cycles)).append("\n").append(Escaped(cue.text)).append("\n");
  }
  return text;
}

std::unique_ptr<WebVttFile> WebVttFile::Create(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<WebVttFile>(new WebVttFile(file));
}

WebVttFile::~WebVttFile() {
  if (file_) std::fclose(file_);
}

bool WebVttFile::Write(std::span<const Cue> cues, std::string& error) {
  const std::string text = WebVttText(cues);
  const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  // errno is kept before fclose, which may change it, so a failed write reports its own cause.
  const int write_errno = errno;
  const bool closed = std::fclose(file_) == 0;
  // The handle is cleared so the destructor does not close it again; the file is closed even after
  // a failed write.
  file_ = nullptr;
  if (written && closed) return true;
  error = std::strerror(written ? errno : write_errno);
  return false;
}

}  // namespace fade
