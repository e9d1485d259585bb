#include "platform/linux/X11InputEvents.h"

#include "platform/linux/X11Connection.h"
#include "platform/linux/X11IdleRelease.h"
#include "platform/linux/X11KeyNames.h"

#include "platform/Log.h"

#include <X11/extensions/XTest.h>

namespace platform {

namespace {
// How long typing must pause before the spare keycodes go back to NoSymbol.
constexpr std::chrono::milliseconds spareIdle{1000};
}  // namespace

X11InputEvents::X11InputEvents() : idleRelease_(std::make_unique<x11::X11IdleRelease>(spareIdle)) {}
X11InputEvents::~X11InputEvents() = default;

x11::X11Connection* X11InputEvents::connection() {
  std::lock_guard lock(mutex_);
  auto& slot = connections_[std::this_thread::get_id()];
  if (!slot) slot = x11::X11Connection::open();
  if (!slot) platform::log("Remote input unavailable: no X11 display with the XTEST extension");
  return slot.get();
}

void X11InputEvents::typeWith(const std::function<void(x11::X11Keyboard&)>& strokes) {
  auto* connection = this->connection();
  if (connection == nullptr) return;
  idleRelease_->typing(*connection);
  {
    std::lock_guard lock(connection->mutex());
    auto& keyboard = connection->keyboard();
    keyboard.refresh();
    strokes(keyboard);
    XSync(connection->display(), False);
  }
  idleRelease_->typed(*connection);
}

void X11InputEvents::keyPress(std::uint16_t virtualKeyCode, std::uint64_t flags) {
  const auto keysym = x11::keysymForVirtualKey(virtualKeyCode);
  if (!keysym) return;
  typeWith([&](x11::X11Keyboard& keyboard) {
    keyboard.prepare({*keysym}, 0);
    const auto stroke = keyboard.strokeFor(*keysym);
    if (!stroke) return;
    std::vector<KeyCode> modifiers;
    for (const x11::Keysym modifier : x11::modifierKeysymsForFlags(flags)) {
      if (const KeyCode keycode = keyboard.plainKeycode(modifier)) modifiers.push_back(keycode);
    }
    // The key comes with exactly the asked modifiers: nothing held or locked by the user adds to them.
    const auto held = keyboard.clearHeldState();
    keyboard.tap(x11::X11Keyboard::Stroke{stroke->keycode, false, false}, modifiers);
    keyboard.restoreHeldState(held);
  });
}

void X11InputEvents::typeText(const std::string& utf8) {
  if (utf8.empty()) return;
  const std::vector<char32_t> characters = x11::codePoints(utf8.data(), utf8.size());
  std::vector<x11::Keysym> keysyms;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] == U'\n' && i > 0 && characters[i - 1] == U'\r') continue;  // one Return per CR LF
    if (const auto keysym = x11::keysymForCharacter(characters[i])) keysyms.push_back(*keysym);
  }
  typeWith([&](x11::X11Keyboard& keyboard) {
    const auto held = keyboard.clearHeldState();
    for (std::size_t i = 0; i < keysyms.size();) {
      const std::size_t ready = keyboard.prepare(keysyms, i);
      if (ready == 0) {
        ++i;  // no spare keycode for it
        continue;
      }
      for (const std::size_t end = i + ready; i < end; ++i) {
        if (const auto stroke = keyboard.strokeFor(keysyms[i])) keyboard.tap(*stroke, {});
      }
    }
    keyboard.restoreHeldState(held);
  });
}

void X11InputEvents::mediaKey(std::int32_t nxKeyNumber) {
  const auto keysym = x11::keysymForMediaKey(nxKeyNumber);
  if (!keysym) return;
  typeWith([&](x11::X11Keyboard& keyboard) {
    keyboard.prepare({*keysym}, 0);
    const auto stroke = keyboard.strokeFor(*keysym);
    if (!stroke) return;
    const auto held = keyboard.clearHeldState();
    keyboard.tap(*stroke, {});
    keyboard.restoreHeldState(held);
  });
}

}  // namespace platform
