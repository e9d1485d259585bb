#include "window/tabs/calls/DialerKeyHandler.h"
#include "window/tabs/calls/DialpadText.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Press {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool autoRepeat;
  bool isCallActive;
  std::string before;
  bool handled;
  std::string after;
  int returns;
};

const QString none;

// One row per kind of press: what the key rule does to the number and whether the press is consumed.
const Press presses[] = {
    {"digit", Qt::Key_5, Qt::NoModifier, "5", false, false, "12", true, "125", 0},
    {"star", Qt::Key_Asterisk, Qt::ShiftModifier, "*", false, false, "", true, "*", 0},
    {"hash", Qt::Key_NumberSign, Qt::ShiftModifier, "#", false, false, "1", true, "1#", 0},
    {"run in order", Qt::Key_unknown, Qt::NoModifier, "45", false, false, "", true, "45", 0},
    {"whole alphabet", Qt::Key_unknown, Qt::NoModifier, "0123456789*#", false, false, "", true, "0123456789*#", 0},
    {"run out of order", Qt::Key_unknown, Qt::NoModifier, "54", false, false, "1", false, "1", 0},
    {"letter", Qt::Key_A, Qt::NoModifier, "a", false, false, "1", false, "1", 0},
    {"plus", Qt::Key_Plus, Qt::ShiftModifier, "+", false, false, "1", false, "1", 0},
    {"space", Qt::Key_Space, Qt::NoModifier, " ", false, false, "1", false, "1", 0},
    {"full-width digit", Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xEF\xBC\x95"), false, false, "1", false, "1", 0},
    {"keypad digit", Qt::Key_7, Qt::KeypadModifier, "7", false, false, "", true, "7", 0},
    {"keypad without num lock", Qt::Key_Clear, Qt::KeypadModifier, none, false, false, "1", false, "1", 0},
    {"control held", Qt::Key_3, Qt::ControlModifier, "3", false, false, "", true, "3", 0},
    {"alt and keypad held", Qt::Key_9, Qt::AltModifier | Qt::KeypadModifier, "9", false, false, "8", true, "89", 0},
    {"repeat", Qt::Key_2, Qt::NoModifier, "2", true, false, "22", true, "222", 0},
    {"backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", false, false, "123", true, "12", 0},
    {"backspace on empty", Qt::Key_Backspace, Qt::NoModifier, "\b", false, false, "", true, "", 0},
    {"delete removes the last, not after a cursor", Qt::Key_Delete, Qt::NoModifier, "\x7f", false, false, "123", true, "12", 0},
    {"delete on empty", Qt::Key_Delete, Qt::NoModifier, "\x7f", false, false, "", true, "", 0},
    {"backspace held", Qt::Key_Backspace, Qt::NoModifier, "\b", true, false, "12", true, "1", 0},
    {"return", Qt::Key_Return, Qt::NoModifier, "\r", false, false, "123", true, "123", 1},
    {"return on empty", Qt::Key_Return, Qt::NoModifier, "\r", false, false, "", true, "", 1},
    {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", false, false, "5", true, "5", 1},
    {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false, false, "5", false, "5", 0},
    {"arrow", Qt::Key_Left, Qt::NoModifier, none, false, false, "5", false, "5", 0},
    {"digit during a call", Qt::Key_5, Qt::NoModifier, "5", false, true, "1", false, "1", 0},
    {"backspace during a call", Qt::Key_Backspace, Qt::NoModifier, "\b", false, true, "1", false, "1", 0},
    {"return during a call", Qt::Key_Return, Qt::NoModifier, "\r", false, true, "1", false, "1", 0},
};

TEST(DialerKeyHandler, JudgesEachPressByItsTextThenItsKey) {
  for (const Press& press : presses) {
    std::string number = press.before;
    int returns = 0;
    int writes = 0;
    DialerKeyHandler handler({[&] { return number; }, [&](std::string text) { ++writes, number = std::move(text); }},
                             press.isCallActive, [&] { ++returns; });
    const QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers, press.text, press.autoRepeat);
    EXPECT_EQ(handler.handle(event), press.handled) << press.name;
    EXPECT_EQ(number, press.after) << press.name;
    EXPECT_EQ(returns, press.returns) << press.name;
    if (!press.handled) {
      EXPECT_EQ(writes, 0) << press.name;
    }
  }
}

TEST(DialpadText, DeletingRemovesOneUserPerceivedCharacter) {
  const struct {
    const char* name;
    std::string number;
    std::string after;
  } cases[] = {
      {"ascii", "123", "12"},
      {"one character", "7", ""},
      {"empty", "", ""},
      {"combining mark", "12e\xCC\x81", "12"},
      {"family emoji", "1\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "1"},
      {"flag", "+\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "+"},
      {"arabic-indic digits", "\xD9\xA1\xD9\xA2", "\xD9\xA1"},
      {"carriage return and line feed", "5\r\n", "5"},
      {"ill-formed tail byte", "12\xFF", "12"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(dialpad::withoutLastCharacter(entry.number), entry.after) << entry.name;
  }
}

}  // namespace
