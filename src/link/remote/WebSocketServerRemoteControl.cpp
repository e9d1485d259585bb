#include "link/remote/RemoteCommand.h"
#include "link/WebSocketServer.h"
#include "platform/Accessibility.h"
#include "platform/InputEvents.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Services.h"
#include "platform/SystemActions.h"
#include "state/FieldReading.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <string_view>

namespace {

enum class Effect { volumeUp, volumeDown, mediaKey, openUrl, emptyTrash, key, lockScreen, sleep };

struct CommandEntry {
  std::string_view base;
  Effect effect;
  int code;  // the virtual key or media key number, where the effect has one
  bool checksAccess;
};

using Input = platform::InputEvents;

// In the order of comparison. Modifiers reach only the key effects.
constexpr std::array commandTable{
    CommandEntry{"vol_up", Effect::volumeUp, 0, false},
    CommandEntry{"vol_down", Effect::volumeDown, 0, false},
    CommandEntry{"mute_mac", Effect::mediaKey, Input::mediaMute, false},
    CommandEntry{"unmute_mac", Effect::mediaKey, Input::mediaMute, false},
    CommandEntry{"open_url", Effect::openUrl, 0, false},
    CommandEntry{"empty_trash", Effect::emptyTrash, 0, false},
    CommandEntry{"key_escape", Effect::key, Input::keyEscape, true},
    CommandEntry{"key_right", Effect::key, Input::keyRight, true},
    CommandEntry{"key_left", Effect::key, Input::keyLeft, true},
    CommandEntry{"key_up", Effect::key, Input::keyUp, true},
    CommandEntry{"key_down", Effect::key, Input::keyDown, true},
    CommandEntry{"key_return", Effect::key, Input::keyReturn, true},
    CommandEntry{"key_delete", Effect::key, Input::keyDelete, true},
    CommandEntry{"key_control", Effect::key, Input::keyControl, true},
    CommandEntry{"key_option", Effect::key, Input::keyOption, true},
    CommandEntry{"key_command", Effect::key, Input::keyCommand, true},
    CommandEntry{"next", Effect::key, Input::keyRight, true},
    CommandEntry{"slide_next", Effect::key, Input::keyRight, true},
    CommandEntry{"presentation_next", Effect::key, Input::keyRight, true},
    CommandEntry{"seek_forward", Effect::key, Input::keyRight, true},
    CommandEntry{"prev", Effect::key, Input::keyLeft, true},
    CommandEntry{"slide_prev", Effect::key, Input::keyLeft, true},
    CommandEntry{"presentation_prev", Effect::key, Input::keyLeft, true},
    CommandEntry{"seek_backward", Effect::key, Input::keyLeft, true},
    CommandEntry{"brightness_up", Effect::mediaKey, Input::mediaIlluminationUp, false},
    CommandEntry{"brightness_down", Effect::mediaKey, Input::mediaIlluminationDown, false},
    CommandEntry{"screen_brightness_up", Effect::mediaKey, Input::mediaBrightnessUp, false},
    CommandEntry{"screen_brightness_down", Effect::mediaKey, Input::mediaBrightnessDown, false},
    CommandEntry{"lock_mac", Effect::lockScreen, 0, true},
    CommandEntry{"sleep_mac", Effect::sleep, 0, true},
};

// Commands of type "media" that press a media key; any other goes on to the command table.
struct MediaEntry {
  std::string_view command;
  std::int32_t key;
};
constexpr std::array mediaTable{
    MediaEntry{"play_pause", Input::mediaPlay},    MediaEntry{"next", Input::mediaNext},
    MediaEntry{"prev", Input::mediaPrevious},      MediaEntry{"vol_up", Input::mediaSoundUp},
    MediaEntry{"vol_down", Input::mediaSoundDown},
};

bool isTrusted() {
  const auto* accessibility = platform::services().accessibility;
  return accessibility != nullptr && accessibility->isTrusted();
}

// System actions run on the main queue; the handler never waits for them.
void runSystemAction(
    std::function<void(platform::SystemActions&, platform::SystemActions::Completion)> action) {
  platform::services().mainQueue->async([action = std::move(action)] {
    auto* actions = platform::services().systemActions;
    if (actions == nullptr) return;
    action(*actions, [](std::optional<std::string> failure) {
      if (failure) platform::log("[WebSocketServer] System action error: " + *failure);
    });
  });
}

void onMainQueue(std::function<void(Input&)> work) {
  platform::services().mainQueue->async([work = std::move(work)] {
    if (auto* input = platform::services().inputEvents) work(*input);
  });
}

// User-perceived characters, so that the log says how much was typed without saying what.
std::string characterCount(const std::string& text) {
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> characters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::int64_t count = 0;
  if (U_SUCCESS(status)) {
    characters->setText(unicode);
    for (characters->first(); characters->next() != icu::BreakIterator::DONE;) ++count;
  } else {
    count = unicode.countChar32();
  }
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

}  // namespace

void WebSocketServer::handleRemoteControl(const boost::json::object& json) {
  const std::optional<std::string> command = field::text(json, "command");
  if (!command) return;
  const std::string type = field::text(json, "type").value_or("remote");
  platform::log("[WebSocketServer] Command received: " + platform::logText(*command) + " [Type: " +
                platform::logText(type) + "]");

  const auto checkAccess = [&command] {
    if (isTrusted()) return true;
    platform::log("[WebSocketServer] Error: Command '" + platform::logText(*command) +
                  "' failed. Accessibility permissions are missing.");
    return false;
  };

  if (type == "keyboard_text") {
    if (const auto text = field::text(json, "text")) {
      platform::log("[WebSocketServer] Typing unicode text: " + characterCount(*text));
      sendUnicodeText(*text);
    }
    return;
  }
  if (type == "mouse_move") {
    const double dx = field::number(json, "dx").value_or(0.0);
    const double dy = field::number(json, "dy").value_or(0.0);
    onMainQueue([dx, dy](Input& input) { input.moveBy(dx, dy); });
    return;
  }
  if (type == "mouse_click") {
    const auto button = field::text(json, "button").value_or("left") == "right" ? Input::MouseButton::right
                                                                                : Input::MouseButton::left;
    onMainQueue([button](Input& input) { input.click(button); });
    return;
  }
  if (type == "media") {
    if (!isTrusted()) {
      platform::log("[WebSocketServer] Error: Media keys require Accessibility permissions.");
      return;
    }
    for (const MediaEntry& entry : mediaTable) {
      if (entry.command == *command) {
        sendSystemMediaKey(entry.key);
        return;
      }
    }
  }

  const RemoteCommand parsed = RemoteCommand::parse(*command);
  const CommandEntry* entry = nullptr;
  for (const CommandEntry& candidate : commandTable) {
    if (candidate.base == parsed.base) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) return;
  if (entry->checksAccess && !checkAccess()) return;

  switch (entry->effect) {
    case Effect::volumeUp:
      runSystemAction([](auto& actions, auto done) { actions.volumeUp(std::move(done)); });
      break;
    case Effect::volumeDown:
      runSystemAction([](auto& actions, auto done) { actions.volumeDown(std::move(done)); });
      break;
    case Effect::mediaKey:
      sendSystemMediaKey(entry->code);
      break;
    case Effect::openUrl:
      if (const auto url = field::text(json, "url")) {
        runSystemAction([url = *url](auto& actions, auto done) { actions.openUrl(url, std::move(done)); });
      }
      break;
    case Effect::emptyTrash:
      runSystemAction([](auto& actions, auto done) { actions.emptyTrash(std::move(done)); });
      break;
    case Effect::key:
      sendCGKey(static_cast<std::uint16_t>(entry->code), parsed.modifiers);
      break;
    case Effect::lockScreen:
      runSystemAction([](auto& actions, auto done) { actions.lockScreen(std::move(done)); });
      break;
    case Effect::sleep:
      runSystemAction([](auto& actions, auto done) { actions.sleep(std::move(done)); });
      break;
  }
}
