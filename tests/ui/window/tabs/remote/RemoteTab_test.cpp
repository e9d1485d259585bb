#include "RemoteTabFixture.h"
#include "XTestKeyboard.h"

#include <QKeySequence>

namespace {

TEST_F(RemoteTabWithPhone, EveryButtonSendsItsOwnCommandOnce) {
  openWindow();
  struct Row {
    const char* name;
    Command sent;
  };
  const Row rows[] = {
      {"Previous", {"media_command", "prev"}},
      {"Seek Backward", {"media_command", "seek_backward"}},
      {"Play / Pause", {"media_command", "play_pause"}},
      {"Seek Forward", {"media_command", "seek_forward"}},
      {"Next", {"media_command", "next"}},
      {"Volume Down", {"media_command", "vol_down"}},
      {"Volume Up", {"media_command", "vol_up"}},
      {"Up (↑)", {"nav_command", "dpad_up"}},
      {"Left (←)", {"nav_command", "dpad_left"}},
      {"Select / Enter (Space or Return)", {"nav_command", "dpad_center"}},
      {"Right (→)", {"nav_command", "dpad_right"}},
      {"Down (↓)", {"nav_command", "dpad_down"}},
      {"Back", {"nav_command", "back"}},
      {"Enter", {"nav_command", "dpad_center"}},
      {"Tab →", {"nav_command", "tab_forward"}},
      {"← Tab", {"nav_command", "tab_backward"}},
      {"Home", {"nav_command", "home"}},
      {"Recents", {"nav_command", "recents"}},
      {"Notifications", {"nav_command", "notifications"}},
      {"Search", {"nav_command", "search"}},
      {"App Menu", {"nav_command", "app_menu"}},
  };
  ASSERT_EQ(std::size(rows), RemoteButton::all().size());
  for (const Row& row : rows) {
    QAbstractButton* button = buttonNamed(QString::fromUtf8(row.name));
    ASSERT_NE(button, nullptr) << row.name;
    ASSERT_TRUE(button->isVisible()) << row.name;
    QTest::mouseClick(button, Qt::LeftButton);
    // One message per click: a second one would show up as the next row's message.
    EXPECT_EQ(next(), row.sent) << row.name;
  }
  EXPECT_FALSE(next(std::chrono::milliseconds(300))) << "one click sent two messages";

  // The shortcut list only shows keys: clicking its rows sends nothing.
  auto* shortcuts = tab()->findChild<QWidget*>(QStringLiteral("remote.card.Keyboard Shortcuts"));
  const auto labels = shortcuts->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 21);  // the title and ten rows of two
  for (QLabel* label : labels) QTest::mouseClick(label, Qt::LeftButton);
  expectNothingBeforeHome("clicks on the shortcut list");
}

TEST_F(RemoteTabWithPhone, EveryKeySendsItsButtonsCommandOnceAndOthersSendNothing) {
  openWindow();
  struct Row {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Command> sent;
  };
  const Command center{"nav_command", "dpad_center"};
  const Row rows[] = {
      {"Up", Qt::Key_Up, Qt::NoModifier, Command{"nav_command", "dpad_up"}},
      {"Left", Qt::Key_Left, Qt::NoModifier, Command{"nav_command", "dpad_left"}},
      {"Space", Qt::Key_Space, Qt::NoModifier, center},
      {"Right", Qt::Key_Right, Qt::NoModifier, Command{"nav_command", "dpad_right"}},
      {"Down", Qt::Key_Down, Qt::NoModifier, Command{"nav_command", "dpad_down"}},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, Command{"nav_command", "back"}},
      {"Return", Qt::Key_Return, Qt::NoModifier, center},
      {"Tab", Qt::Key_Tab, Qt::NoModifier, Command{"nav_command", "tab_forward"}},
      {"Shift+Tab (Backtab)", Qt::Key_Backtab, Qt::ShiftModifier, Command{"nav_command", "tab_backward"}},
      {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, home},
      {"Alt+Tab", Qt::Key_Tab, Qt::AltModifier, Command{"nav_command", "recents"}},
      {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, Command{"nav_command", "notifications"}},
      {"Alt+Space", Qt::Key_Space, Qt::AltModifier, Command{"nav_command", "search"}},
      {"Ctrl+Escape", Qt::Key_Escape, Qt::ControlModifier, Command{"nav_command", "app_menu"}},
      {"N", Qt::Key_N, Qt::NoModifier, std::nullopt},
      {"Shift+N", Qt::Key_N, Qt::ShiftModifier, std::nullopt},
      {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, std::nullopt},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, std::nullopt},
      {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, std::nullopt},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, std::nullopt},
      {"Play media key", Qt::Key_MediaPlay, Qt::NoModifier, std::nullopt},
      {"Toggle media key", Qt::Key_MediaTogglePlayPause, Qt::NoModifier, std::nullopt},
      {"Previous media key", Qt::Key_MediaPrevious, Qt::NoModifier, std::nullopt},
      {"Next media key", Qt::Key_MediaNext, Qt::NoModifier, std::nullopt},
      {"Volume Up key", Qt::Key_VolumeUp, Qt::NoModifier, std::nullopt},
      {"Volume Down key", Qt::Key_VolumeDown, Qt::NoModifier, std::nullopt},
  };
  QWidget* const page = tab()->page();
  ASSERT_TRUE(page->hasFocus());
  for (const Row& row : rows) {
    press(row.key, row.modifiers);
    if (row.sent) {
      EXPECT_EQ(next(), *row.sent) << row.what;
    } else {
      expectNothingBeforeHome(row.what);
    }
  }
  EXPECT_FALSE(next(std::chrono::milliseconds(300))) << "one key sent two messages";

  // Tab and Shift+Tab were taken as commands, not as focus moves.
  EXPECT_TRUE(page->hasFocus());
}

TEST_F(RemoteTabWithPhone, KeysTypedOnTheXServerPressTheirButtons) {
  openWindow();
  XTestKeyboard keyboard;
  ASSERT_TRUE(keyboard.isOpen());
  // The message the typed key sent, once Qt has read it from the X server.
  auto heard = [&]() -> std::optional<Command> {
    processEventsUntil([&] { return phone.pendingMessages() > 0; }, std::chrono::seconds(5));
    return next(std::chrono::milliseconds(100));
  };
  struct Row {
    const char* what;
    std::vector<std::string> modifiers;
    std::string key;
    std::optional<Command> sent;
  };
  const Command center{"nav_command", "dpad_center"};
  const Row rows[] = {
      {"Tab", {}, "Tab", Command{"nav_command", "tab_forward"}},
      {"Shift+Tab", {"Shift_L"}, "Tab", Command{"nav_command", "tab_backward"}},
      {"Alt+Tab", {"Alt_L"}, "Tab", Command{"nav_command", "recents"}},
      {"Space", {}, "space", center},
      {"Alt+Space", {"Alt_L"}, "space", Command{"nav_command", "search"}},
      {"Return", {}, "Return", center},
      {"Ctrl+Return", {"Control_L"}, "Return", home},
      {"Escape", {}, "Escape", Command{"nav_command", "back"}},
      {"Ctrl+Escape", {"Control_L"}, "Escape", Command{"nav_command", "app_menu"}},
      {"Ctrl+N", {"Control_L"}, "n", Command{"nav_command", "notifications"}},
      {"Right", {}, "Right", Command{"nav_command", "dpad_right"}},
      {"N", {}, "n", std::nullopt},
      {"Ctrl+Backspace", {"Control_L"}, "BackSpace", std::nullopt},
      {"Shift+Space", {"Shift_L"}, "space", std::nullopt},
      {"Shift+Return", {"Shift_L"}, "Return", std::nullopt},
  };
  for (const Row& row : rows) {
    ensureActive();
    ASSERT_TRUE(keyboard.type(row.modifiers, row.key)) << row.what;
    if (row.sent) {
      EXPECT_EQ(heard(), *row.sent) << row.what;
      continue;
    }
    // Up comes next on the wire unless the key sent something.
    ensureActive();
    ASSERT_TRUE(keyboard.type({}, "Up"));
    EXPECT_EQ(heard(), (Command{"nav_command", "dpad_up"})) << row.what;
  }
  EXPECT_FALSE(next(std::chrono::milliseconds(300))) << "one key sent two messages";
}

TEST_F(RemoteTabWithPhone, SpaceOrReturnOnAFocusedButtonPressesThatButtonOnlyAndAHeldKeyNeverRepeats) {
  openWindow(false);
  struct Row {
    const char* focused;
    Qt::Key key;
    std::optional<Command> sent;
  };
  const Command center{"nav_command", "dpad_center"};
  const Row rows[] = {
      {"Select / Enter (Space or Return)", Qt::Key_Space, center},
      {"Select / Enter (Space or Return)", Qt::Key_Return, center},
      {"Enter", Qt::Key_Return, center},
      {"Enter", Qt::Key_Space, center},
      {"Back", Qt::Key_Space, Command{"nav_command", "back"}},
      {"Back", Qt::Key_Return, Command{"nav_command", "back"}},
      {"Home", Qt::Key_Space, home},
      {"Tab →", Qt::Key_Return, Command{"nav_command", "tab_forward"}},
      {"Previous", Qt::Key_Return, Command{"media_command", "prev"}},
      {"Volume Up", Qt::Key_Space, Command{"media_command", "vol_up"}},
      {"Play / Pause", Qt::Key_Enter, Command{"media_command", "play_pause"}},
      {"Refresh Status", Qt::Key_Return, std::nullopt},
  };
  auto* card = tab()->accessibilityWarningSection();
  for (const Row& row : rows) {
    QAbstractButton* button = row.focused == std::string("Refresh Status")
                                  ? card->refreshButton()
                                  : buttonNamed(QString::fromUtf8(row.focused));
    ASSERT_NE(button, nullptr) << row.focused;
    focusOn(button);
    press(row.key, row.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    if (row.sent) {
      EXPECT_EQ(next(), *row.sent) << row.focused;
    } else {
      expectNothingBeforeHome(row.focused);
    }
  }
  EXPECT_EQ(fakes.accessibility.prompts.load(), 0);
  // Keys other than Space and Return still act for the phone from a focused button.
  focusOn(buttonNamed(QStringLiteral("Back")));
  press(Qt::Key_Left);
  EXPECT_EQ(next(), (Command{"nav_command", "dpad_left"}));
  press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(next(), home);

  // A held key: one press, then the keyboard's repeats, then the release.
  ensureActive();
  QWindow* window = view->windowHandle();
  QTest::simulateEvent(window, true, Qt::Key_Up, Qt::NoModifier, QString(), false);
  for (int repeat = 0; repeat < 5; ++repeat) {
    QTest::simulateEvent(window, false, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(window, true, Qt::Key_Up, Qt::NoModifier, QString(), true);
  }
  QTest::simulateEvent(window, false, Qt::Key_Up, Qt::NoModifier, QString(), false);
  EXPECT_EQ(next(), (Command{"nav_command", "dpad_up"}));
  expectNothingBeforeHome("held Up");

  // Return held on a focused button presses it once.
  focusOn(buttonNamed(QStringLiteral("Back")));
  QTest::simulateEvent(window, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false);
  for (int repeat = 0; repeat < 5; ++repeat) {
    QTest::simulateEvent(window, false, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QTest::simulateEvent(window, true, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
  }
  QTest::simulateEvent(window, false, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), false);
  EXPECT_EQ(next(), (Command{"nav_command", "back"}));
  expectNothingBeforeHome("held Return on Back");
}

TEST_F(RemoteTabWithPhone, KeysDoNothingWhileAnotherTabIsShownOrAnotherWindowIsActive) {
  openWindow();
  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
      {Qt::Key_Up, Qt::NoModifier},        {Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Space, Qt::NoModifier},
      {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_Down, Qt::NoModifier},      {Qt::Key_Escape, Qt::NoModifier},
      {Qt::Key_Return, Qt::NoModifier},    {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Backtab, Qt::ShiftModifier},
      {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Tab, Qt::AltModifier},    {Qt::Key_N, Qt::ControlModifier},
      {Qt::Key_Space, Qt::AltModifier},    {Qt::Key_Escape, Qt::ControlModifier},
  };
  for (const auto tabShown : {SettingsView::settings, SettingsView::call, SettingsView::sms}) {
    view->setSelectedTab(tabShown);
    ASSERT_FALSE(tab()->isVisible());
    for (const auto& [key, modifiers] : keys) press(key, modifiers);
    expectNothingBeforeHome(std::string("with the tab shown: ") + SettingsView::tabTitle(tabShown));
  }

  // Back at the Remote tab with the focus in its page, the keys work again.
  view->setSelectedTab(SettingsView::remote);
  focusOn(tab()->page());
  press(Qt::Key_Up, Qt::NoModifier);
  EXPECT_EQ(next(), (Command{"nav_command", "dpad_up"}));

  // Another window of the application in front: its keys are its own.
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  for (const auto& [key, modifiers] : keys) pressIn(other.windowHandle(), key, modifiers);
  expectNothingBeforeHome("with another window active");
}

// Texts a screen reader finds in the tab over the accessibility tree.
void collectTexts(QAccessibleInterface* node, QStringList& names, int depth = 0) {
  if (node == nullptr || depth > 30) return;
  if (!node->state().invisible) {
    names << node->text(QAccessible::Name);
    for (int index = 0; index < node->childCount(); ++index) collectTexts(node->child(index), names, depth + 1);
  }
}

TEST_F(RemoteTabWithPhone, EveryTextAndEveryButtonIsReachableOverTheAccessibilityTree) {
  openWindow(false);
  QStringList names;
  collectTexts(QAccessible::queryAccessibleInterface(tab()), names);
  QStringList expected;
  for (const RemoteButton& spec : RemoteButton::all()) expected << QString::fromUtf8(spec.accessibleName());
  for (const char* text :
       {"Accessibility Access Required", "Open Settings", "Refresh Status", "Control Android Device", "Media",
        "Volume", "Navigation", "D-Pad", "Core", "System", "Keyboard Shortcuts", "↑ ↓ ← →", "D-Pad directional",
        "Tab / Shift+Tab", "Focus next / previous", "Ctrl+Esc", "App menu / options", "Alt+Tab",
        "Recents / App overview (often kept by the window manager)", "Alt+Space",
        "Global search (often kept by the window manager)"}) {
    expected << QString::fromUtf8(text);
  }
  for (const QString& text : expected) EXPECT_TRUE(names.contains(text)) << text.toStdString();
  // Every symbol-only button says what it is.
  for (std::size_t index = 0; index < RemoteButton::all().size(); ++index) {
    EXPECT_FALSE(tab()->button(index)->accessibleName().isEmpty()) << index;
  }
}

TEST_F(RemoteTabWithPhone, TooltipsAndTitlesAreTheFixedTexts) {
  openWindow();
  const char* tooltips[] = {
      "", "", "", "", "", "", "", "Up (↑)", "Left (←)", "Select / Enter (Space or Return)", "Right (→)", "Down (↓)",
      "Back (Esc or Ctrl+Backspace)", "Enter / Tap (Return)", "Focus Next (Tab)", "Focus Prev (Shift+Tab)",
      "Home Screen (Ctrl+Return)", "Recents (Alt+Tab)", "Notifications (Ctrl+N)", "Global Search (Alt+Space)",
      "App Menu (Ctrl+Esc)",
  };
  const char* titles[] = {"", "", "", "", "", "", "", "", "", "", "", "", "Back", "Enter", "Tab →", "← Tab",
                          "Home", "Recents", "Notifications", "Search", "App Menu"};
  for (std::size_t index = 0; index < RemoteButton::all().size(); ++index) {
    EXPECT_EQ(tab()->button(index)->toolTip(), QString::fromUtf8(tooltips[index])) << index;
    EXPECT_EQ(tab()->button(index)->text(), QString::fromUtf8(titles[index])) << index;
    EXPECT_FALSE(tab()->button(index)->icon().isNull()) << index;
  }
  // The titled buttons are laid out at least 130 wide, and the Core and System columns line up.
  for (std::size_t index = 12; index < 21; ++index) EXPECT_GE(tab()->button(index)->width(), 130) << index;
}

// The System column's keys are named as Qt names the bound keys on Linux, so tooltip and binding agree.
TEST_F(RemoteTabWithPhone, SystemKeysAreNamedAsQtWritesThem) {
  openWindow();
  for (std::size_t index = 16; index < 21; ++index) {
    const RemoteButton& spec = RemoteButton::all()[index];
    const QString keys = QKeySequence(spec.key).toString(QKeySequence::NativeText);
    EXPECT_TRUE(tab()->button(index)->toolTip().contains(QStringLiteral("(") + keys + QStringLiteral(")")))
        << tab()->button(index)->toolTip().toStdString() << " names no " << keys.toStdString();
  }
}

}  // namespace
