#include "host/record/output_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fade {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

bool IsTerminal(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool terminal = ::isatty(fd) != 0;
  ::close(fd);
  return terminal;
}

std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::optional<std::string> CannotWrite(const std::string& path) {
  if (path.empty()) return Reason(ENOENT);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
    if (S_ISCHR(info.st_mode) && IsTerminal(path)) return std::string("it is a terminal");
    if (::access(path.c_str(), W_OK) != 0) return Reason(errno);
    return std::nullopt;
  }
  if (errno != ENOENT) return Reason(errno);
  // A path ending in a slash names a folder, which is not a file to make.
  if (path.back() == '/') return Reason(EISDIR);
  const std::string folder = Folder(path);
  if (::stat(folder.c_str(), &info) != 0) return Reason(errno);
  if (!S_ISDIR(info.st_mode)) return Reason(ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return Reason(errno);
  return std::nullopt;
}

}  // namespace fade
