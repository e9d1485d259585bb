#include "link/WebSocketServer.h"
#include "platform/InputEvents.h"
#include "platform/Services.h"

// Keys, text and media keys are posted synchronously on the server queue, in message order.

void WebSocketServer::sendSystemMediaKey(std::int32_t key) {
  if (auto* input = platform::services().inputEvents) input->mediaKey(key);
}

void WebSocketServer::sendCGKey(std::uint16_t keyCode, const std::vector<std::string>& modifiers) {
  using Input = platform::InputEvents;
  std::uint64_t flags = 0;
  for (const std::string& name : modifiers) {
    if (name == "cmd")
      flags |= Input::flagCommand;
    else if (name == "ctrl")
      flags |= Input::flagControl;
    else if (name == "option")
      flags |= Input::flagOption;
    else if (name == "shift")
      flags |= Input::flagShift;
  }
  if (auto* input = platform::services().inputEvents) input->keyPress(keyCode, flags);
}

void WebSocketServer::sendUnicodeText(const std::string& text) {
  if (auto* input = platform::services().inputEvents) input->typeText(text);
}
