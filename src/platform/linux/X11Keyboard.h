#pragma once

#include "platform/linux/X11KeyNames.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::x11 {

// The keyboard side of one display connection: finds the key and shift level that type a keysym,
// binds spare keycodes for keysyms the keymap lacks, and presses keys through XTest. Used by the
// one thread that owns the connection.
//
// A client reads a key event's keysym from the keymap as it is when the client reads the event. So the
// keysyms a text lacks are bound in batches, as many as there are spare keycodes: the batch is bound,
// then we wait until the display server and the focused client have the new mapping, then its keys are
// typed. A spare keycode is bound anew only once the clients that got keys typed with its old binding
// have read them, and when the typing is done every spare goes back to NoSymbol, so that the keyboard
// is left as it was.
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

  // Binds spare keycodes to the keysyms from `from` on that the keymap lacks, as many as the spares
  // hold, in one batch, and waits until the server and the focused client have the new mapping.
  // Answers how many keysyms from `from` on can be typed now: 0 only where there is no spare keycode.
  std::size_t prepare(const std::vector<Keysym>& keysyms, std::size_t from);
  // Waits until the clients have read the keys typed on spare keycodes, then unbinds every spare.
  void releaseSpares();

  // The key for a keysym in the first group of the current keymap, or a spare keycode that `prepare`
  // bound to it. None when the keymap has neither.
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

  // How long one client may take to read what it was sent before we go on without its answer, and
  // how long we leave a client whose answer we cannot have (a window manager takes the answers to
  // pings, or the client takes none): a responsive client reads a few dozen keymap changes in that.
  static constexpr std::chrono::milliseconds catchUpTimeout{1000};
  static constexpr std::chrono::milliseconds unansweredGrace{250};

  std::optional<Stroke> findInKeymap(Keysym keysym) const;
  void fillSparePool();
  bool isModifierKey(KeyCode keycode) const;
  void setKeysyms(KeyCode keycode, Keysym keysym);
  bool isSpare(KeyCode keycode) const;
  // Waits until the server has taken our requests and the clients that got keys on spare keycodes
  // have read them.
  void catchUp();
  // Waits until the server has taken our requests and the client of `focus` has read what it was sent.
  void waitForClient(Window focus);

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
  // Uses up to this count have been read by their clients.
  std::uint64_t settledUse_ = 0;
  // The focus windows that got keys on spare keycodes since the last catch-up.
  std::vector<Window> unsettledTargets_;
};

}  // namespace platform::x11
