#pragma once

#include <string>
#include <vector>

// Types keys into the window that has the X input focus, through the XTest extension on a display
// connection of its own, so that the keys travel the way a real keyboard's do: X server, keymap, Qt's
// xcb translation (Shift+Tab arrives as Backtab), shortcut map. Kept apart from the tests because
// Xlib's macros (None, Bool, KeyPress) clash with Qt and GoogleTest names.
class XTestKeyboard {
 public:
  XTestKeyboard();
  ~XTestKeyboard();
  XTestKeyboard(const XTestKeyboard&) = delete;
  XTestKeyboard& operator=(const XTestKeyboard&) = delete;

  bool isOpen() const { return display_ != nullptr; }
  // Holds the modifiers, presses and releases the key, lets go of the modifiers; names are X keysym
  // names ("Tab", "Shift_L", "XF86AudioPlay"). False, typing nothing, when a key is not on the keymap.
  bool type(const std::vector<std::string>& modifiers, const std::string& key);

 private:
  void* display_ = nullptr;
};
