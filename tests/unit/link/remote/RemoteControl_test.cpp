#include "link/remote/RemoteCommand.h"
#include "platform/Services.h"

#include "support/FakeInputEvents.h"
#include "support/FakeServices.h"
#include "support/FakeSystemActions.h"
#include "support/LogCapture.h"
#include "support/WebSocketServerProbe.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const std::string received = "[WebSocketServer] Command received: ";
const std::string mediaRefused = "[WebSocketServer] Error: Media keys require Accessibility permissions.";

std::string refused(const std::string& command) {
  return "[WebSocketServer] Error: Command '" + command + "' failed. Accessibility permissions are missing.";
}

struct Case {
  std::string name;
  Lines messages;
  bool trusted;
  Lines inputBeforeMainQueue;  // posted synchronously by the handler
  Lines inputAfterMainQueue;   // everything, once the main queue has run
  Lines actions;               // system actions, all on the main queue
  Lines lines;
};

class RemoteControlDispatch : public ::testing::TestWithParam<Case> {
 protected:
  RemoteControlDispatch() {
    platform::services().inputEvents = &input;
    platform::services().systemActions = &actions;
  }

  FakeServices services;
  FakeInputEvents input;
  FakeSystemActions actions;
  LogCapture log;
  std::shared_ptr<WebSocketServer> server = WebSocketServerProbe::make();
};

TEST_P(RemoteControlDispatch, MakesExactlyTheseCallsAndLogLines) {
  const Case& c = GetParam();
  services.accessibility.trusted = c.trusted;
  for (const std::string& message : c.messages) {
    WebSocketServerProbe::handleRemoteControl(*server, boost::json::parse(message).as_object());
  }
  EXPECT_EQ(input.calls(), c.inputBeforeMainQueue);
  EXPECT_TRUE(actions.calls().empty()) << "system actions must wait for the main queue";
  services.mainQueue.drain();
  EXPECT_EQ(input.calls(), c.inputAfterMainQueue);
  EXPECT_EQ(actions.calls(), c.actions);
  EXPECT_EQ(log.lines(), c.lines);
  EXPECT_EQ(services.accessibility.prompts.load(), 0) << "the check never prompts";
}

const Case cases[] = {
    {"NoCommandDoesNothing",
     {R"({"type":"keyboard_text","text":"hi"})", R"({"command":5,"type":"media"})"},
     true,
     {},
     {},
     {},
     {}},
    {"TextWithoutStringTextOnlyLogsReceipt",
     {R"({"command":"t","type":"keyboard_text","text":3})"},
     true,
     {},
     {},
     {},
     {received + "t [Type: keyboard_text]"}},
    {"TextIsTypedWithoutTrustAndLoggedAsACount",
     {R"({"command":"t","type":"keyboard_text","text":"he\u0301llo 😀"})"},
     false,
     {"text he\xcc\x81llo 😀"},
     {"text he\xcc\x81llo 😀"},
     {},
     {received + "t [Type: keyboard_text]", "[WebSocketServer] Typing unicode text: 7 characters"}},
    {"EmptyTextIsStillTyped",
     {R"({"command":"t","type":"keyboard_text","text":""})"},
     true,
     {"text "},
     {"text "},
     {},
     {received + "t [Type: keyboard_text]", "[WebSocketServer] Typing unicode text: 0 characters"}},
    {"OneCharacterIsSingular",
     {R"({"command":"t","type":"keyboard_text","text":"x"})"},
     true,
     {"text x"},
     {"text x"},
     {},
     {received + "t [Type: keyboard_text]", "[WebSocketServer] Typing unicode text: 1 character"}},
    {"MediaNextIsTheMediaKey",
     {R"({"command":"next","type":"media"})"},
     true,
     {"media 17"},
     {"media 17"},
     {},
     {received + "next [Type: media]"}},
    {"RemoteNextIsRightArrow",
     {R"({"command":"next"})"},
     true,
     {"key 124 flags 0x0"},
     {"key 124 flags 0x0"},
     {},
     {received + "next [Type: remote]"}},
    {"UntrustedRemoteNextIsRefused",
     {R"({"command":"next","type":"remote"})"},
     false,
     {},
     {},
     {},
     {received + "next [Type: remote]", refused("next")}},
    {"MediaKeysOfTypeMedia",
     {R"({"command":"play_pause","type":"media"})", R"({"command":"prev","type":"media"})",
      R"({"command":"vol_up","type":"media"})", R"({"command":"vol_down","type":"media"})"},
     true,
     {"media 16", "media 18", "media 0", "media 1"},
     {"media 16", "media 18", "media 0", "media 1"},
     {},
     {received + "play_pause [Type: media]", received + "prev [Type: media]",
      received + "vol_up [Type: media]", received + "vol_down [Type: media]"}},
    {"RemoteVolumeIsTheSystemAction",
     {R"({"command":"vol_up"})", R"({"command":"vol_down","type":7})"},
     false,
     {},
     {},
     {"volumeUp", "volumeDown"},
     {received + "vol_up [Type: remote]", received + "vol_down [Type: remote]"}},
    {"UntrustedMediaRefusesEveryCommand",
     {R"({"command":"open_url","type":"media","url":"https://a.example"})",
      R"({"command":"empty_trash","type":"media"})", R"({"command":"play_pause","type":"media"})"},
     false,
     {},
     {},
     {},
     {received + "open_url [Type: media]", mediaRefused, received + "empty_trash [Type: media]", mediaRefused,
      received + "play_pause [Type: media]", mediaRefused}},
    {"MediaSeekPassesOnToTheTable",
     {R"({"command":"seek_forward","type":"media"})"},
     true,
     {"key 124 flags 0x0"},
     {"key 124 flags 0x0"},
     {},
     {received + "seek_forward [Type: media]"}},
    {"TrustedMediaOpenUrlPassesOnToTheTable",
     {R"({"command":"open_url","type":"media","url":"https://a.example/x"})"},
     true,
     {},
     {},
     {"openUrl https://a.example/x"},
     {received + "open_url [Type: media]"}},
    {"ModifierPrefixSetsTheFlags",
     {R"({"command":"cmd+shift_key_right"})", R"({"command":"ctrl+option_slide_next"})",
      R"({"command":"cmd+cmd+bogus_presentation_prev"})", R"({"command":"shift_key_escape"})"},
     true,
     {"key 124 flags 0x120000", "key 124 flags 0xc0000", "key 123 flags 0x100000", "key 53 flags 0x20000"},
     {"key 124 flags 0x120000", "key 124 flags 0xc0000", "key 123 flags 0x100000", "key 53 flags 0x20000"},
     {},
     {received + "cmd+shift_key_right [Type: remote]", received + "ctrl+option_slide_next [Type: remote]",
      received + "cmd+cmd+bogus_presentation_prev [Type: remote]",
      received + "shift_key_escape [Type: remote]"}},
    {"ModifierNamesAreCaseSensitive",
     {R"({"command":"Cmd_key_right"})"},
     true,
     {"key 124 flags 0x0"},
     {"key 124 flags 0x0"},
     {},
     {received + "Cmd_key_right [Type: remote]"}},
    {"UnknownBaseCommandsDoNothing",
     {R"({"command":"cmd_key_next"})", R"({"command":"cmd_vol_up"})",
      R"({"command":"cmd_screen_brightness_up"})"},
     false,
     {},
     {},
     {},
     {received + "cmd_key_next [Type: remote]", received + "cmd_vol_up [Type: remote]",
      received + "cmd_screen_brightness_up [Type: remote]"}},
    {"EveryKeyOfTheTable",
     {R"({"command":"key_escape"})", R"({"command":"key_left"})", R"({"command":"key_up"})",
      R"({"command":"key_down"})", R"({"command":"key_return"})", R"({"command":"key_delete"})",
      R"({"command":"key_control"})", R"({"command":"key_option"})", R"({"command":"key_command"})",
      R"({"command":"slide_prev"})", R"({"command":"presentation_next"})", R"({"command":"seek_backward"})",
      R"({"command":"prev","type":"other"})"},
     true,
     {"key 53 flags 0x0", "key 123 flags 0x0", "key 126 flags 0x0", "key 125 flags 0x0", "key 36 flags 0x0",
      "key 51 flags 0x0", "key 59 flags 0x0", "key 58 flags 0x0", "key 55 flags 0x0", "key 123 flags 0x0",
      "key 124 flags 0x0", "key 123 flags 0x0", "key 123 flags 0x0"},
     {"key 53 flags 0x0", "key 123 flags 0x0", "key 126 flags 0x0", "key 125 flags 0x0", "key 36 flags 0x0",
      "key 51 flags 0x0", "key 59 flags 0x0", "key 58 flags 0x0", "key 55 flags 0x0", "key 123 flags 0x0",
      "key 124 flags 0x0", "key 123 flags 0x0", "key 123 flags 0x0"},
     {},
     {received + "key_escape [Type: remote]", received + "key_left [Type: remote]",
      received + "key_up [Type: remote]", received + "key_down [Type: remote]",
      received + "key_return [Type: remote]", received + "key_delete [Type: remote]",
      received + "key_control [Type: remote]", received + "key_option [Type: remote]",
      received + "key_command [Type: remote]", received + "slide_prev [Type: remote]",
      received + "presentation_next [Type: remote]", received + "seek_backward [Type: remote]",
      received + "prev [Type: other]"}},
    {"MuteTwiceTogglesTwiceWithoutTrust",
     {R"({"command":"unmute_mac"})", R"({"command":"unmute_mac"})", R"({"command":"mute_mac"})"},
     false,
     {"media 7", "media 7", "media 7"},
     {"media 7", "media 7", "media 7"},
     {},
     {received + "unmute_mac [Type: remote]", received + "unmute_mac [Type: remote]",
      received + "mute_mac [Type: remote]"}},
    {"BrightnessKeysWithoutTrust",
     {R"({"command":"brightness_up"})", R"({"command":"brightness_down"})",
      R"({"command":"screen_brightness_up"})", R"({"command":"screen_brightness_down"})"},
     false,
     {"media 21", "media 22", "media 2", "media 3"},
     {"media 21", "media 22", "media 2", "media 3"},
     {},
     {received + "brightness_up [Type: remote]", received + "brightness_down [Type: remote]",
      received + "screen_brightness_up [Type: remote]", received + "screen_brightness_down [Type: remote]"}},
    {"MouseMoveRunsOnTheMainQueueWithoutTrust",
     {R"({"command":"m","type":"mouse_move","dx":"3","dy":0.25})",
      R"({"command":"m","type":"mouse_move","dx":-4})"},
     false,
     {},
     {"move 0 0.25", "move -4 0"},
     {},
     {received + "m [Type: mouse_move]", received + "m [Type: mouse_move]"}},
    {"ClickIsRightOnlyForExactlyRight",
     {R"({"command":"c","type":"mouse_click","button":"middle"})",
      R"({"command":"c","type":"mouse_click","button":"Right"})",
      R"({"command":"c","type":"mouse_click","button":"right"})", R"({"command":"c","type":"mouse_click"})"},
     false,
     {},
     {"click left", "click left", "click right", "click left"},
     {},
     {received + "c [Type: mouse_click]", received + "c [Type: mouse_click]",
      received + "c [Type: mouse_click]", received + "c [Type: mouse_click]"}},
    {"OpenUrlPassesTheTextUnchanged",
     {R"({"command":"open_url","url":"https://a.example/?q=\"x\\\" & y"})", R"({"command":"open_url"})",
      R"({"command":"open_url","url":5})"},
     false,
     {},
     {},
     {R"(openUrl https://a.example/?q="x\" & y)"},
     {received + "open_url [Type: remote]", received + "open_url [Type: remote]",
      received + "open_url [Type: remote]"}},
    {"UntrustedLockAndSleepAreRefused",
     {R"({"command":"lock_mac"})", R"({"command":"sleep_mac"})"},
     false,
     {},
     {},
     {},
     {received + "lock_mac [Type: remote]", refused("lock_mac"), received + "sleep_mac [Type: remote]",
      refused("sleep_mac")}},
    {"TrustedScripts",
     {R"({"command":"lock_mac"})", R"({"command":"sleep_mac"})", R"({"command":"empty_trash"})"},
     true,
     {},
     {},
     {"lockScreen", "sleep", "emptyTrash"},
     {received + "lock_mac [Type: remote]", received + "sleep_mac [Type: remote]",
      received + "empty_trash [Type: remote]"}},
    {"UntrustedEmptyTrashGoesAhead",
     {R"({"command":"empty_trash"})"},
     false,
     {},
     {},
     {"emptyTrash"},
     {received + "empty_trash [Type: remote]"}},
    {"UntrustedPrefixedKeyNamesTheCommandAsReceived",
     {R"({"command":"cmd+shift_key_right"})"},
     false,
     {},
     {},
     {},
     {received + "cmd+shift_key_right [Type: remote]", refused("cmd+shift_key_right")}},
};

INSTANTIATE_TEST_SUITE_P(Table, RemoteControlDispatch, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

TEST(RemoteControlFailures, AFailedActionWritesTheScriptErrorLine) {
  FakeServices services;
  FakeSystemActions actions;
  actions.failWith = "logind: Access denied";
  platform::services().systemActions = &actions;
  LogCapture log;
  auto server = WebSocketServerProbe::make();
  WebSocketServerProbe::handleRemoteControl(*server,
                                            boost::json::parse(R"({"command":"lock_mac"})").as_object());
  services.mainQueue.drain();
  EXPECT_EQ(log.lines(), (Lines{received + "lock_mac [Type: remote]",
                                "[WebSocketServer] System action error: logind: Access denied"}));
}

TEST(RemoteControlFailures, MissingServicesAreSkippedQuietly) {
  FakeServices services;  // no input events, no system actions installed
  auto server = WebSocketServerProbe::make();
  for (const char* message : {R"({"command":"next"})", R"({"command":"vol_up"})",
                              R"({"command":"m","type":"mouse_move","dx":1})"}) {
    WebSocketServerProbe::handleRemoteControl(*server, boost::json::parse(message).as_object());
  }
  EXPECT_EQ(services.mainQueue.drain(), 2u);
}

TEST(RemoteCommandParse, SplitsOnlyCommandsWithAMarker) {
  struct Expect {
    std::string command;
    Lines modifiers;
    std::string base;
  };
  const Expect expectations[] = {
      {"cmd+shift_key_right", {"cmd", "shift"}, "key_right"},
      {"key_right", {}, "key_right"},  // "_key_" is not in it
      {"x_key_", {"x"}, "key_"},
      {"cmd__key_left", {"cmd"}, "_key_left"},
      {"a+b_slide_prev", {"a", "b"}, "slide_prev"},
      {"cmd_vol_up", {}, "cmd_vol_up"},
      {"+_presentation_next", {"", ""}, "presentation_next"},
  };
  for (const Expect& e : expectations) {
    const RemoteCommand parsed = RemoteCommand::parse(e.command);
    EXPECT_EQ(parsed.modifiers, e.modifiers) << e.command;
    EXPECT_EQ(parsed.base, e.base) << e.command;
  }
}

}  // namespace
