#include "platform/linux/X11KeyNames.h"

#include "platform/InputEvents.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace platform::x11 {

std::optional<Keysym> keysymForVirtualKey(std::uint16_t virtualKeyCode) {
  using Input = InputEvents;
  static constexpr std::array<std::pair<std::uint16_t, Keysym>, 10> table{{
      {Input::keyEscape, XK_Escape},
      {Input::keyRight, XK_Right},
      {Input::keyLeft, XK_Left},
      {Input::keyUp, XK_Up},
      {Input::keyDown, XK_Down},
      {Input::keyReturn, XK_Return},
      {Input::keyDelete, XK_BackSpace},
      {Input::keyControl, XK_Control_L},
      {Input::keyOption, XK_Alt_L},
      {Input::keyCommand, XK_Super_L},
  }};
  for (const auto& [code, keysym] : table) {
    if (code == virtualKeyCode) return keysym;
  }
  return std::nullopt;
}

std::optional<Keysym> keysymForMediaKey(std::int32_t nxKeyNumber) {
  using Input = InputEvents;
  static constexpr std::array<std::pair<std::int32_t, Keysym>, 10> table{{
      {Input::mediaSoundUp, XF86XK_AudioRaiseVolume},
      {Input::mediaSoundDown, XF86XK_AudioLowerVolume},
      {Input::mediaBrightnessUp, XF86XK_MonBrightnessUp},
      {Input::mediaBrightnessDown, XF86XK_MonBrightnessDown},
      {Input::mediaMute, XF86XK_AudioMute},
      {Input::mediaPlay, XF86XK_AudioPlay},
      {Input::mediaNext, XF86XK_AudioNext},
      {Input::mediaPrevious, XF86XK_AudioPrev},
      {Input::mediaIlluminationUp, XF86XK_KbdBrightnessUp},
      {Input::mediaIlluminationDown, XF86XK_KbdBrightnessDown},
  }};
  for (const auto& [number, keysym] : table) {
    if (number == nxKeyNumber) return keysym;
  }
  return std::nullopt;
}

std::vector<Keysym> modifierKeysymsForFlags(std::uint64_t flags) {
  std::vector<Keysym> keys;
  if (flags & InputEvents::flagCommand) keys.push_back(XK_Super_L);
  if (flags & InputEvents::flagControl) keys.push_back(XK_Control_L);
  if (flags & InputEvents::flagOption) keys.push_back(XK_Alt_L);
  if (flags & InputEvents::flagShift) keys.push_back(XK_Shift_L);
  return keys;
}

std::optional<Keysym> keysymForCharacter(char32_t codePoint) {
  if (codePoint == U'\n' || codePoint == U'\r') return XK_Return;
  if (codePoint == U'\t') return XK_Tab;
  if (codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) return std::nullopt;
  if (codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return std::nullopt;
  if (codePoint < 0x100) return codePoint;  // Latin-1 keysyms are their code points
  return 0x1000000 + codePoint;
}

std::vector<char32_t> codePoints(const char* utf8, std::size_t length) {
  std::vector<char32_t> result;
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
  std::size_t i = 0;
  while (i < length) {
    const unsigned char lead = bytes[i];
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      value = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      extra = 1, value = lead & 0x1f, minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
      extra = 2, value = lead & 0x0f, minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
      extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
      result.push_back(0xfffd);
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j <= static_cast<std::size_t>(extra); ++j) {
      if (i + j >= length || (bytes[i + j] & 0xc0) != 0x80) break;
      value = (value << 6) | (bytes[i + j] & 0x3f);
    }
    if (j <= static_cast<std::size_t>(extra) || value < minimum || value > 0x10ffff ||
        (value >= 0xd800 && value <= 0xdfff)) {
      result.push_back(0xfffd);
      i += j;  // resume at the first byte that did not belong
      continue;
    }
    result.push_back(value);
    i += j;
  }
  return result;
}

}  // namespace platform::x11
