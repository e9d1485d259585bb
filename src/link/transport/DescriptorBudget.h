#pragma once

#include <cstddef>

namespace transport {

// Whether fewer than `reserve` descriptors are left below the process's soft limit. Counts the open
// descriptors themselves (/proc/self/fd): the Qt, D-Bus and X11 ones are not ours to track.
bool descriptorsRunningLow(std::size_t reserve);

}  // namespace transport
