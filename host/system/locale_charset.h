#pragma once

namespace fade {

// Whether this computer's locale (LC_ALL, LC_CTYPE, LANG) speaks UTF-8, so that a terminal
// shows UTF-8 text as it is. A locale that is not installed still says so by its name.
bool LocaleSpeaksUtf8();

}  // namespace fade
