#include "platform/linux/X11Keyboard.h"

#include "platform/linux/X11ClientSync.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <thread>

namespace platform::x11 {

namespace {

// The core keymap columns of the first group: plain, Shift, AltGr, AltGr+Shift.
struct Column {
  int index;
  bool shift;
  bool level3;
};
constexpr Column columns[] = {{0, false, false}, {1, true, false}, {4, false, true}, {5, true, true}};

bool isLockKeysym(KeySym keysym) {
  return keysym == XK_Caps_Lock || keysym == XK_Shift_Lock || keysym == XK_Num_Lock ||
         keysym == XK_Scroll_Lock || keysym == XK_ISO_Lock;
}

}  // namespace

X11Keyboard::X11Keyboard(Display* display) : display_(display) { refresh(); }

X11Keyboard::~X11Keyboard() { releaseSpares(); }

void X11Keyboard::releaseSpares() {
  const bool anyBound =
      std::any_of(spares_.begin(), spares_.end(), [](const Spare& s) { return s.bound != NoSymbol; });
  if (!anyBound) return;
  // Let the server and the clients take every key typed with a binding before the binding goes.
  catchUp();
  for (Spare& spare : spares_) {
    if (spare.bound == NoSymbol) continue;
    setKeysyms(spare.keycode, NoSymbol);
    spare.bound = NoSymbol;
  }
  XSync(display_, False);
}

void X11Keyboard::refresh() {
  XDisplayKeycodes(display_, &minKeycode_, &maxKeycode_);
  const int count = maxKeycode_ - minKeycode_ + 1;
  int perKeycode = 0;
  KeySym* keysyms = XGetKeyboardMapping(display_, static_cast<KeyCode>(minKeycode_), count, &perKeycode);
  keymap_.clear();
  keysymsPerKeycode_ = 0;
  if (keysyms != nullptr) {
    keymap_.assign(keysyms, keysyms + static_cast<std::size_t>(count) * perKeycode);
    keysymsPerKeycode_ = perKeycode;
    XFree(keysyms);
  }

  modifierKeys_.clear();
  if (XModifierKeymap* modifiers = XGetModifierMapping(display_)) {
    for (int i = 0; i < 8 * modifiers->max_keypermod; ++i) {
      const KeyCode keycode = modifiers->modifiermap[i];
      const bool lockRow = i / modifiers->max_keypermod == LockMapIndex;
      if (keycode == 0 || lockRow) continue;
      if (std::find(modifierKeys_.begin(), modifierKeys_.end(), keycode) == modifierKeys_.end()) {
        modifierKeys_.push_back(keycode);
      }
    }
    XFreeModifiermap(modifiers);
  }
  shiftKey_ = plainKeycode(XK_Shift_L);
  level3Key_ = plainKeycode(XK_ISO_Level3_Shift);
  if (!isModifierKey(level3Key_)) level3Key_ = 0;
}

KeyCode X11Keyboard::plainKeycode(Keysym keysym) const {
  if (keysymsPerKeycode_ == 0) return 0;
  for (int keycode = minKeycode_; keycode <= maxKeycode_; ++keycode) {
    if (keymap_[static_cast<std::size_t>(keycode - minKeycode_) * keysymsPerKeycode_] == keysym) {
      return static_cast<KeyCode>(keycode);
    }
  }
  return 0;
}

bool X11Keyboard::isModifierKey(KeyCode keycode) const {
  return keycode != 0 &&
         std::find(modifierKeys_.begin(), modifierKeys_.end(), keycode) != modifierKeys_.end();
}

std::optional<X11Keyboard::Stroke> X11Keyboard::findInKeymap(Keysym keysym) const {
  for (const Column& column : columns) {
    if (column.index >= keysymsPerKeycode_) break;
    if (column.shift && shiftKey_ == 0) continue;
    if (column.level3 && level3Key_ == 0) continue;
    for (int keycode = minKeycode_; keycode <= maxKeycode_; ++keycode) {
      const std::size_t row = static_cast<std::size_t>(keycode - minKeycode_) * keysymsPerKeycode_;
      if (keymap_[row + column.index] == keysym) {
        return Stroke{static_cast<KeyCode>(keycode), column.shift, column.level3};
      }
    }
  }
  return std::nullopt;
}

std::optional<X11Keyboard::Stroke> X11Keyboard::strokeFor(Keysym keysym) {
  if (keysym == NoSymbol) return std::nullopt;
  const auto stroke = findInKeymap(keysym);
  if (!stroke) return std::nullopt;
  for (Spare& spare : spares_) {
    if (spare.keycode == stroke->keycode) spare.lastUse = ++useCounter_;
  }
  return stroke;
}

void X11Keyboard::fillSparePool() {
  sparesFilled_ = true;
  if (keysymsPerKeycode_ == 0) return;
  // From the top: the low keycodes are the ones real keyboards use.
  for (int keycode = maxKeycode_; keycode >= minKeycode_; --keycode) {
    const auto row =
        keymap_.begin() + static_cast<std::ptrdiff_t>(keycode - minKeycode_) * keysymsPerKeycode_;
    const bool unused = std::all_of(row, row + keysymsPerKeycode_, [](KeySym k) { return k == NoSymbol; });
    if (unused && !isModifierKey(static_cast<KeyCode>(keycode))) {
      spares_.push_back(Spare{static_cast<KeyCode>(keycode), NoSymbol, 0});
    }
  }
}

std::size_t X11Keyboard::prepare(const std::vector<Keysym>& keysyms, std::size_t from) {
  if (!sparesFilled_) fillSparePool();
  const auto contains = [](const std::vector<Keysym>& list, Keysym keysym) {
    return std::find(list.begin(), list.end(), keysym) != list.end();
  };
  // The keysyms ahead that sit on spares already (those spares stay) and those still to bind, as far
  // as the spares go.
  std::vector<Keysym> kept, toBind;
  std::size_t end = from;
  for (; end < keysyms.size(); ++end) {
    const Keysym keysym = keysyms[end];
    const auto stroke = findInKeymap(keysym);
    if (stroke && !isSpare(stroke->keycode)) continue;
    std::vector<Keysym>& list = stroke ? kept : toBind;
    if (contains(list, keysym)) continue;
    if (kept.size() + toBind.size() + 1 > spares_.size()) break;
    list.push_back(keysym);
  }
  if (toBind.empty()) return end - from;

  // Unused spares first, then those used longest ago.
  std::vector<Spare*> candidates;
  for (Spare& spare : spares_) {
    if (!contains(kept, spare.bound)) candidates.push_back(&spare);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Spare* a, const Spare* b) {
    if ((a->bound == NoSymbol) != (b->bound == NoSymbol)) return a->bound == NoSymbol;
    return a->lastUse < b->lastUse;
  });
  candidates.resize(toBind.size());
  const bool rebinding = std::any_of(candidates.begin(), candidates.end(), [this](const Spare* spare) {
    return spare->bound != NoSymbol && spare->lastUse > settledUse_;
  });
  if (rebinding) catchUp();
  for (std::size_t i = 0; i < toBind.size(); ++i) {
    setKeysyms(candidates[i]->keycode, toBind[i]);
    candidates[i]->bound = toBind[i];
  }
  // A key pressed before its client has the new mapping arrives as NoSymbol.
  waitForClient(X11ClientSync::inputFocus(display_));
  return end - from;
}

bool X11Keyboard::isSpare(KeyCode keycode) const {
  return std::any_of(spares_.begin(), spares_.end(), [keycode](const Spare& s) { return s.keycode == keycode; });
}

void X11Keyboard::catchUp() {
  XSync(display_, False);
  for (const Window focus : unsettledTargets_) waitForClient(focus);
  unsettledTargets_.clear();
  settledUse_ = useCounter_;
}

void X11Keyboard::waitForClient(Window focus) {
  XSync(display_, False);
  const Window client = X11ClientSync::clientOf(display_, focus);
  if (!X11ClientSync::waitUntilRead(display_, client, catchUpTimeout)) std::this_thread::sleep_for(unansweredGrace);
}

void X11Keyboard::setKeysyms(KeyCode keycode, Keysym keysym) {
  // The same keysym for the plain and the shifted level, so Shift or Caps Lock cannot change it.
  KeySym keysyms[2] = {keysym, keysym};
  XChangeKeyboardMapping(display_, keycode, keysym == NoSymbol ? 1 : 2, keysyms, 1);
  if (keysymsPerKeycode_ > 0 && keycode >= minKeycode_ && keycode <= maxKeycode_) {
    const auto row =
        keymap_.begin() + static_cast<std::ptrdiff_t>(keycode - minKeycode_) * keysymsPerKeycode_;
    std::fill(row, row + keysymsPerKeycode_, NoSymbol);
    row[0] = keysym;
    if (keysymsPerKeycode_ > 1) row[1] = keysym;
  }
}

X11Keyboard::HeldState X11Keyboard::clearHeldState() {
  HeldState held;
  XkbStateRec state{};
  if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) {
    held.lockedModifiers = state.locked_mods;
    held.latchedModifiers = state.latched_mods;
    held.lockedGroup = state.locked_group;
  }
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  for (const KeyCode keycode : modifierKeys_) {
    const std::size_t row = static_cast<std::size_t>(keycode - minKeycode_) * keysymsPerKeycode_;
    if (keysymsPerKeycode_ > 0 && isLockKeysym(keymap_[row])) continue;  // pressing it again would toggle
    if (keys[keycode / 8] & (1 << (keycode % 8))) {
      held.pressedModifiers.push_back(keycode);
      XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
    }
  }
  if (held.lockedModifiers != 0) XkbLockModifiers(display_, XkbUseCoreKbd, held.lockedModifiers, 0);
  if (held.latchedModifiers != 0) XkbLatchModifiers(display_, XkbUseCoreKbd, held.latchedModifiers, 0);
  if (held.lockedGroup != 0) XkbLockGroup(display_, XkbUseCoreKbd, 0);
  return held;
}

void X11Keyboard::restoreHeldState(const HeldState& held) {
  if (held.lockedGroup != 0)
    XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned int>(held.lockedGroup));
  if (held.lockedModifiers != 0) {
    XkbLockModifiers(display_, XkbUseCoreKbd, held.lockedModifiers, held.lockedModifiers);
  }
  if (held.latchedModifiers != 0) {
    XkbLatchModifiers(display_, XkbUseCoreKbd, held.latchedModifiers, held.latchedModifiers);
  }
  for (const KeyCode keycode : held.pressedModifiers) XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
}

void X11Keyboard::tap(const Stroke& stroke, const std::vector<KeyCode>& around) {
  std::vector<KeyCode> down;
  const auto press = [&](KeyCode keycode) {
    if (keycode == 0 || keycode == stroke.keycode) return;
    if (std::find(down.begin(), down.end(), keycode) != down.end()) return;
    XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
    down.push_back(keycode);
  };
  for (const KeyCode keycode : around) press(keycode);
  if (stroke.level3) press(level3Key_);
  if (stroke.shift) press(shiftKey_);
  if (isSpare(stroke.keycode)) {
    const Window focus = X11ClientSync::inputFocus(display_);
    if (std::find(unsettledTargets_.begin(), unsettledTargets_.end(), focus) == unsettledTargets_.end()) {
      unsettledTargets_.push_back(focus);
    }
  }
  XTestFakeKeyEvent(display_, stroke.keycode, True, CurrentTime);
  XTestFakeKeyEvent(display_, stroke.keycode, False, CurrentTime);
  for (auto it = down.rbegin(); it != down.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
}

}  // namespace platform::x11
