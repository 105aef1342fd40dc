#include "console/music.h"

namespace fade {

Music::Music(Machine& machine, HookLists&) : machine_(machine) {}

void Music::PlayMusic(std::string_view, CallSite) {}

}  // namespace fade
