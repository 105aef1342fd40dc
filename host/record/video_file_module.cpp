#include "host/record/video_file_module.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace fade {
namespace {

// A foreign module's build is shown in the error, at most this long.
constexpr std::size_t kLongestBuildShown = 80;

// The folder the running program was started from.
std::filesystem::path ProgramFolder() {
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  return failed ? std::filesystem::path() : program.parent_path();
}

// Why the loaded module at `path` may not be used; nothing when it is of this program's build.
// Nothing but the module's plain C text crosses until the builds are known to be the same.
std::optional<std::string> Refusal(void* module, const std::filesystem::path& path) {
  auto build = reinterpret_cast<VideoFileBuildEntry>(::dlsym(module, kVideoFileBuildEntryName));
  if (!build) {
    const bool fades = ::dlsym(module, kVideoFileEntryName) != nullptr;
    return path.string() +
           (fades ? " is of another build (one that does not say which)" : " is not fade's");
  }
  const std::string ours = VideoFileModuleBuild(FADE_BUILD);
  const char* theirs = build();
  if (theirs && theirs == ours) return std::nullopt;
  const std::string shown = theirs ? std::string(theirs).substr(0, kLongestBuildShown) : "";
  return path.string() + " is of another build (" + shown + "; this program is " + ours + ")";
}

}  // namespace

VideoFileMaker LoadVideoFileModule(std::string& error) {
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) {
    error = "cannot find where the program is, to load its video encoders";
    return nullptr;
  }
  const std::array<std::filesystem::path, 2> candidates = {
      folder / kVideoFileModuleName,
      (folder / FADE_MODULE_DIR_FROM_PROGRAM / kVideoFileModuleName).lexically_normal()};
  for (const std::filesystem::path& path : candidates) {
    std::error_code failed;
    if (!std::filesystem::exists(path, failed)) continue;
    // Kept loaded for the rest of the run: its encoders may be in use until the end.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* reason = ::dlerror();
      error = std::string("cannot load the video encoders: ") + (reason ? reason : path.c_str());
      return nullptr;
    }
    auto entry = reinterpret_cast<VideoFileEntry>(::dlsym(module, kVideoFileEntryName));
    std::optional<std::string> refusal = Refusal(module, path);
    if (!refusal && !entry) refusal = path.string() + " is not fade's";
    if (refusal) {
      error = "cannot load the video encoders: " + *refusal;
      ::dlclose(module);
      return nullptr;
    }
    return entry();
  }
  error = std::string("cannot load the video encoders: ") + kVideoFileModuleName +
          " is missing from " + candidates.back().parent_path().string();
  return nullptr;
}

}  // namespace fade
