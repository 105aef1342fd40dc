/*
 * Checks output paths before a run writes anything: whether each can be written, and whether two
 * name the same file. An existing path is judged by its type and write permission. A new one is
 * judged by its folder, which must exist, be a folder, and allow writing and entering. Sameness
 * goes by device and inode when both paths exist, and otherwise by the folder's resolved path plus
 * the name.
 */
#include "host/record/output_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fade {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

bool IsTerminal(const std::string& path) {
  // O_NONBLOCK keeps the open of a device from waiting, and O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool terminal = ::isatty(fd) != 0;
  ::close(fd);
  return terminal;
}

std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // A bare name lies in the current folder, and "/x" lies in the root.
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Where a path's file is, as one spelling: the folder's real path and the name in it.
std::string Spelled(const std::string& path) {
  char* folder = ::realpath(Folder(path).c_str(), nullptr);
  // If the folder cannot be resolved, for instance because it does not exist, the path is compared
  // as given.
  if (!folder) return path;
  std::string spelled = folder;
  std::free(folder);
  const auto slash = path.find_last_of('/');
  return spelled + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat info_a {};
  struct stat info_b {};
  if (::stat(a.c_str(), &info_a) == 0 && ::stat(b.c_str(), &info_b) == 0) {
    return info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino;
  }
  // Reached when a file does not exist yet. Example: "./out.mkv" and "out.mkv" both spell as the
  // resolved current folder plus "/out.mkv".
  return Spelled(a) == Spelled(b);
}

}  // namespace

// Every pair is tried in order, so the pair returned is the first found by i, then by j.
std::optional<std::pair<Output, Output>> SharedOutput(std::span<const Output> outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      if (SameFile(outputs[i].path, outputs[j].path)) return std::pair(outputs[i], outputs[j]);
    }
  }
  return std::nullopt;
}

std::optional<std::string> CannotWrite(const std::string& path, OutputKind kind) {
  if (path.empty()) return Reason(ENOENT);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
    if (S_ISCHR(info.st_mode) && IsTerminal(path)) return std::string("it is a terminal");
    if (kind == OutputKind::kFile && !S_ISREG(info.st_mode)) {
      return std::string("it is not a regular file");
    }
    if (::access(path.c_str(), W_OK) != 0) return Reason(errno);
    return std::nullopt;
  }
  // Here stat failed for a reason other than absence, such as a folder on the way that cannot be
  // searched.
  if (errno != ENOENT) return Reason(errno);
  // A path ending in a slash names a folder, which is not a file to make.
  if (path.back() == '/') return Reason(EISDIR);
  const std::string folder = Folder(path);
  if (::stat(folder.c_str(), &info) != 0) return Reason(errno);
  if (!S_ISDIR(info.st_mode)) return Reason(ENOTDIR);
  // Making a file in a folder needs both write and search permission there.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return Reason(errno);
  return std::nullopt;
}

}  // namespace fade
