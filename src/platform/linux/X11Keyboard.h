#pragma once

#include "platform/linux/X11KeyNames.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::x11 {

// The keyboard side of one display connection: finds the key and shift level that type a keysym,
// binds spare keycodes for keysyms the keymap lacks, and presses keys through XTest. Used by the
// one thread that owns the connection.
class X11Keyboard {
 public:
  explicit X11Keyboard(Display* display);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  struct Stroke {
    KeyCode keycode = 0;
    bool shift = false;
    bool level3 = false;
  };

  // What the user holds or has locked, put aside while we type and put back after.
  struct HeldState {
    std::vector<KeyCode> pressedModifiers;
    unsigned int lockedModifiers = 0;
    unsigned int latchedModifiers = 0;
    int lockedGroup = 0;
  };

  // Re-reads the keymap and the modifier map; the user may have switched layouts since last time.
  void refresh();

  // The key for a keysym in the first group of the current keymap, or a spare keycode bound to it.
  // None when the keymap has neither.
  std::optional<Stroke> strokeFor(Keysym keysym);
  // The unshifted key of a keysym (for modifier keys), or 0.
  KeyCode plainKeycode(Keysym keysym) const;

  // Releases held modifier keys, unlocks the locked modifiers (Caps Lock, Num Lock) and selects the
  // first group, so that the keys typed next carry only the modifiers we press.
  HeldState clearHeldState();
  void restoreHeldState(const HeldState& state);

  // Presses `around` in order, the stroke's key with its level modifiers, then releases all in
  // reverse order.
  void tap(const Stroke& stroke, const std::vector<KeyCode>& around);

 private:
  struct Spare {
    KeyCode keycode;
    Keysym bound;  // NoSymbol while unused
    std::uint64_t lastUse;
  };

  std::optional<Stroke> findInKeymap(Keysym keysym) const;
  std::optional<Stroke> bindSpare(Keysym keysym);
  void fillSparePool();
  bool isModifierKey(KeyCode keycode) const;
  void setKeysyms(KeyCode keycode, Keysym keysym);

  Display* display_;
  int minKeycode_ = 8;
  int maxKeycode_ = 255;
  int keysymsPerKeycode_ = 0;
  std::vector<KeySym> keymap_;
  std::vector<KeyCode> modifierKeys_;
  KeyCode shiftKey_ = 0;
  KeyCode level3Key_ = 0;
  std::vector<Spare> spares_;
  bool sparesFilled_ = false;
  std::uint64_t useCounter_ = 0;
};

}  // namespace platform::x11
