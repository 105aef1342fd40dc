#pragma once

#include <string>

namespace fade {

// Every physical key the PC keyboard has, as the page's keyboard events name it
// (KeyboardEvent.code, which follows the key's place, not the layout) with its set-1 make
// code in decimal: "code:set1" pairs joined by ';'. The page looks keys up in it as they are
// typed; a code it lacks is no key of the PC's.
std::string DomKeyTable();

}  // namespace fade
