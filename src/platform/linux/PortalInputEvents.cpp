#include "platform/linux/PortalInputEvents.h"

#include "platform/linux/RemoteDesktopSession.h"
#include "platform/linux/X11KeyNames.h"

#include <cmath>

namespace platform {

namespace {

// Linux input event codes (linux/input-event-codes.h) that the portal takes for buttons.
constexpr int buttonLeft = 0x110;
constexpr int buttonRight = 0x111;

void tapKeysym(PortalInput& input, x11::Keysym keysym) {
  input.key(keysym, true);
  input.key(keysym, false);
}

}  // namespace

PortalInputEvents::PortalInputEvents(QDBusConnection bus) : session_(new RemoteDesktopSession(std::move(bus))) {
  thread_.setObjectName(QStringLiteral("portal.input"));
  session_->moveToThread(&thread_);
  thread_.start();
}

PortalInputEvents::~PortalInputEvents() {
  thread_.quit();
  thread_.wait();
  delete session_;
}

bool PortalInputEvents::declined() const { return session_->declined(); }

void PortalInputEvents::deliver(PortalInput input) {
  QMetaObject::invokeMethod(
      session_, [session = session_, input = std::move(input)]() mutable { session->deliver(std::move(input)); },
      Qt::QueuedConnection);
}

void PortalInputEvents::keyPress(std::uint16_t virtualKeyCode, std::uint64_t flags) {
  const auto keysym = x11::keysymForVirtualKey(virtualKeyCode);
  if (!keysym) return;
  const std::vector<x11::Keysym> modifiers = x11::modifierKeysymsForFlags(flags);
  PortalInput input;
  for (const x11::Keysym modifier : modifiers) input.key(modifier, true);
  tapKeysym(input, *keysym);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) input.key(*it, false);
  deliver(std::move(input));
}

void PortalInputEvents::typeText(const std::string& utf8) {
  PortalInput input;
  const std::vector<char32_t> characters = x11::codePoints(utf8.data(), utf8.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] == U'\n' && i > 0 && characters[i - 1] == U'\r') continue;  // one Return per CR LF
    if (const auto keysym = x11::keysymForCharacter(characters[i])) tapKeysym(input, *keysym);
  }
  if (input.steps.empty()) return;
  deliver(std::move(input));
}

void PortalInputEvents::mediaKey(std::int32_t nxKeyNumber) {
  const auto keysym = x11::keysymForMediaKey(nxKeyNumber);
  if (!keysym) return;
  PortalInput input;
  tapKeysym(input, *keysym);
  deliver(std::move(input));
}

void PortalInputEvents::moveBy(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  PortalInput input;
  input.device = PortalInput::Device::pointer;
  input.steps.push_back(PortalInput::Step{PortalInput::Step::Kind::pointerMotion, 0, 0, dx, dy});
  deliver(std::move(input));
}

void PortalInputEvents::click(MouseButton button) {
  const int code = button == MouseButton::right ? buttonRight : buttonLeft;
  PortalInput input;
  input.device = PortalInput::Device::pointer;
  input.steps.push_back(PortalInput::Step{PortalInput::Step::Kind::pointerButton, code, 1, 0, 0});
  input.steps.push_back(PortalInput::Step{PortalInput::Step::Kind::pointerButton, code, 0, 0, 0});
  deliver(std::move(input));
}

}  // namespace platform
