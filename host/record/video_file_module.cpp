#include "host/record/video_file_module.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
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
  std::string first_failure;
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
    // Nothing but this plain C text crosses until the builds are known to be the same.
    auto build = reinterpret_cast<VideoFileBuildEntry>(::dlsym(module, kVideoFileBuildEntryName));
    auto entry = reinterpret_cast<VideoFileEntry>(::dlsym(module, kVideoFileEntryName));
    const std::string ours = VideoFileModuleBuild(FADE_BUILD);
    const char* theirs = build ? build() : nullptr;
    if (!entry || !theirs || theirs != ours) {
      error = "cannot load the video encoders: " + path.string();
      if (!entry && !build) {
        error += " is not fade's";
      } else {
        const std::string shown = theirs ? std::string(theirs).substr(0, kLongestBuildShown)
                                         : std::string("one that does not say");
        error += " is of another build (" + shown + "; this program is " + ours + ")";
      }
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
