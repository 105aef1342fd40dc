#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace fade {

// An ordered list of action slots; running it runs the filled slots in slot order.
class HookList {
 public:
  using Action = std::function<void()>;

  explicit HookList(std::size_t slots) : slots_(slots) {}

  void Fill(std::size_t slot, Action action) {
    if (slot >= slots_.size()) throw std::out_of_range("no such hook slot");
    slots_[slot] = std::move(action);
  }
  void Run() const {
    for (const Action& action : slots_) {
      if (action) action();
    }
  }
  std::size_t size() const { return slots_.size(); }

 private:
  std::vector<Action> slots_;
};

// The three lists through which the console's parts join start-up and termination.
struct HookLists {
  HookList startup{7};
  HookList reset{10};
  HookList exit{3};
};

// Fixed slots. The console's own start-up actions come first, in the order they must run.
namespace hook_slots {
inline constexpr std::size_t kStartupDosVersion = 0;
inline constexpr std::size_t kStartupVectors = 1;
inline constexpr std::size_t kStartupMachine = 2;
inline constexpr std::size_t kStartupStringSpace = 3;
inline constexpr std::size_t kStartupRedirection = 4;
inline constexpr std::size_t kStartupMusicQueue = 5;
inline constexpr std::size_t kResetMusic = 0;
inline constexpr std::size_t kExitMusic = 0;
}  // namespace hook_slots

}  // namespace fade
