#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Synthesised keyboard and mouse input for the phone's remote control.
//
// Called by the WebSocket server: keyPress, typeText and mediaKey on the server queue, moveBy and
// click on the main queue, so two threads may use one instance at the same time. The input of
// successive calls arrives in the order of the calls. A call returns once its events have been handed
// to the display server, or to the thread that hands them on where the desktop must first allow
// remote control. Input that cannot be delivered (no display, no input extension, no portal, the user
// declined) is dropped with one console line "Remote input unavailable: " and the reason; the phone
// expects no answer. Key codes, media numbers and texts that type nothing are ignored silently.
class InputEvents {
 public:
  // Modifier masks of keyPress, as the phone's key commands name them.
  static constexpr std::uint64_t flagCommand = 0x100000;
  static constexpr std::uint64_t flagControl = 0x40000;
  static constexpr std::uint64_t flagOption = 0x80000;
  static constexpr std::uint64_t flagShift = 0x20000;

  // Virtual key codes that keyPress knows; any other code is ignored.
  static constexpr std::uint16_t keyReturn = 36;
  static constexpr std::uint16_t keyDelete = 51;
  static constexpr std::uint16_t keyEscape = 53;
  static constexpr std::uint16_t keyCommand = 55;
  static constexpr std::uint16_t keyOption = 58;
  static constexpr std::uint16_t keyControl = 59;
  static constexpr std::uint16_t keyLeft = 123;
  static constexpr std::uint16_t keyRight = 124;
  static constexpr std::uint16_t keyDown = 125;
  static constexpr std::uint16_t keyUp = 126;

  // Media key numbers that mediaKey knows; any other number is ignored.
  static constexpr std::int32_t mediaSoundUp = 0;
  static constexpr std::int32_t mediaSoundDown = 1;
  static constexpr std::int32_t mediaBrightnessUp = 2;
  static constexpr std::int32_t mediaBrightnessDown = 3;
  static constexpr std::int32_t mediaMute = 7;
  static constexpr std::int32_t mediaPlay = 16;
  static constexpr std::int32_t mediaNext = 17;
  static constexpr std::int32_t mediaPrevious = 18;
  static constexpr std::int32_t mediaIlluminationUp = 21;
  static constexpr std::int32_t mediaIlluminationDown = 22;

  enum class MouseButton { left, right };

  virtual ~InputEvents() = default;

  // Presses and releases the key; exactly the modifiers in `flags` (a union of the masks above) are
  // down for both the press and the release, whatever the user holds or has locked.
  virtual void keyPress(std::uint16_t virtualKeyCode, std::uint64_t flags) = 0;
  // Types the UTF-8 text character by character, independent of the keyboard layout.
  virtual void typeText(const std::string& utf8) = 0;
  // Presses and releases the system media key.
  virtual void mediaKey(std::int32_t nxKeyNumber) = 0;
  // Moves the pointer relative to where it is; fractions add up over successive moves.
  virtual void moveBy(double dx, double dy) = 0;
  // Presses and releases the button at the pointer.
  virtual void click(MouseButton button) = 0;
};

}  // namespace platform
