#include "host/system/exit_actions.h"

#include <array>
#include <atomic>

namespace fade {
namespace {

// Far more than the program holds at once (a sound file and a terminal).
constexpr int kSlots = 8;

struct Slot {
  std::atomic<ExitAction> action{nullptr};
  void* context = nullptr;
};
std::array<Slot, kSlots> slots;

}  // namespace

ExitActionRegistration::ExitActionRegistration(ExitAction action, void* context) : slot_(-1) {
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[static_cast<std::size_t>(i)];
    if (slot.action.load() != nullptr) continue;
    slot.context = context;
    slot.action.store(action);
    slot_ = i;
    return;
  }
}

ExitActionRegistration::~ExitActionRegistration() {
  if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].action.store(nullptr);
}

void RunExitActions() {
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[static_cast<std::size_t>(i)];
    // Taken before it runs: an action that fails in a way that comes back here runs once.
    const ExitAction action = slot.action.exchange(nullptr);
    if (action) action(slot.context);
  }
}

}  // namespace fade
