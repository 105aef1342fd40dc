#pragma once

#include <optional>
#include <span>
#include <string>

namespace fade {

// What an output may be written to.
enum class OutputKind {
  kStream,  // written once from start to end: a pipe or a device will do (the sound file)
  kFile,    // a file proper: a new one, or an existing regular file (a recording, a still)
};

// Why a file could not be written at `path`, found without creating or changing anything;
// nothing when it can be. A terminal is refused: nothing is ever written to one. A file proper
// that exists must be a regular file: a FIFO would hold the run up until someone reads it, and
// a device takes no finished file.
std::optional<std::string> CannotWrite(const std::string& path, OutputKind kind);

// One file a run writes, named by an option.
struct Output {
  std::string option;  // "--wav", ...
  std::string path;
  OutputKind kind = OutputKind::kFile;
};

// The first two outputs that name the same file, by their path or as the same file on disk
// (the same device and inode, through links or other spellings); nothing when all differ.
std::optional<std::pair<Output, Output>> SharedOutput(std::span<const Output> outputs);

}  // namespace fade
