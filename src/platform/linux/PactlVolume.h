#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The volume in percent that `pactl get-sink-volume` reports (C locale): the loudest channel of its
// "Volume:" line. None when the output has no such line.
std::optional<int> parsePactlVolume(std::string_view output);

// The volume after a step of `points`: never above 100 % on the way up (and no step up at all from
// 100 % or more), never below 0 % on the way down. None when nothing changes.
std::optional<int> steppedVolume(int current, int points);

}  // namespace platform
