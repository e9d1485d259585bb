#pragma once

#include <string>

// The date of a call-log entry as the recent-calls rows show it: the short time when the user's
// calendar puts the moment on today, "Yesterday" (not localised) on yesterday, else the short date,
// future dates included. `millisecondsSince1970` may be anything a phone sends, NaN and infinities too.
// "Today" is the Formats service's. Main thread.
std::string relativeDateText(double millisecondsSince1970);
