#pragma once

#include <string_view>

#include "console/call_site.h"
#include "console/hook_lists.h"
#include "machine/machine.h"

namespace fade {

// The music string player. (Playing is still to come; until then a text is taken and ignored.)
class Music {
 public:
  Music(Machine& machine, HookLists& hooks);

  void PlayMusic(std::string_view text, CallSite site = CallSite::current());

 private:
  Machine& machine_;
};

}  // namespace fade
