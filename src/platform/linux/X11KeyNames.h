#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::x11 {

// The X keysyms of the phone's key vocabulary. Keysyms are plain numbers here so that this header
// needs no Xlib.
using Keysym = unsigned long;

// Escape, the arrows, Return, BackSpace and the left Control, Alt and Super keys.
std::optional<Keysym> keysymForVirtualKey(std::uint16_t virtualKeyCode);

// The XF86 keysym of a media key number (volume, brightness, mute, play, next, previous).
std::optional<Keysym> keysymForMediaKey(std::int32_t nxKeyNumber);

// The modifier keys to hold for a union of modifier flags, in the order they go down:
// Super_L, Control_L, Alt_L, Shift_L.
std::vector<Keysym> modifierKeysymsForFlags(std::uint64_t flags);

// The keysym that types a Unicode character: Return for a line feed, Tab for a tab, the Latin-1
// keysym where there is one, else the Unicode keysym 0x1000000 + code point. None for other
// control characters and for values that are no character.
std::optional<Keysym> keysymForCharacter(char32_t codePoint);

// The code points of UTF-8 text; an ill-formed sequence counts as U+FFFD.
std::vector<char32_t> codePoints(const char* utf8, std::size_t length);

}  // namespace platform::x11
