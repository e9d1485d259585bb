#include "ui/window/tabs/messages/MessagesFixture.h"

#include <QAbstractButton>
#include <QAccessible>

#include <set>

namespace {

class WindowAccessibility : public MessagesFixture {
 protected:
  // Every name and description that an assistive tool reads from the window's accessibility tree.
  static void collect(QAccessibleInterface* node, std::set<std::string>& names, int depth = 0) {
    if (node == nullptr || depth > 40) return;
    if (!node->state().invisible) {
      const QString name = node->text(QAccessible::Name);
      if (!name.isEmpty()) names.insert(name.toStdString());
    }
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), names, depth + 1);
  }

  std::set<std::string> accessibleNames() const {
    std::set<std::string> names;
    collect(QAccessible::queryAccessibleInterface(delegate->settingsWindow()), names);
    return names;
  }
};

TEST_F(WindowAccessibility, SidebarConversationsBubblesAndSymbolButtonsAreNamed) {
  clock.set(1'797'639'000);
  openMessages();
  postCalls({call("5550001111", "Ann Lee")});
  postSms({sms("5550001111", 1'797'638'000'000.0, "Lunch at one?"),
           sms("5550001111", 1'797'638'100'000.0, "Yes, see you", 2)});
  view->setContactQuery("5");
  view->setActiveRecipient("5550001111");
  ASSERT_TRUE(processEventsUntil([&] { return tab->thread()->isVisible(); }));
  QCoreApplication::processEvents();

  const auto names = accessibleNames();
  for (const char* expected : {"Call", "SMS", "File Drop", "Notifications", "Remote", "Clipboard", "Settings", "Info",
                               "New message to 5", "Ann Lee, Yesterday, Yes, see you", "Received, Lunch at one?, 23:53",
                               "Sent, Yes, see you, 23:55", "Refresh", "Clear", "Send", "Messages",
                               "To: Search or type number\u2026", "Text Message"}) {
    EXPECT_TRUE(names.count(expected)) << expected << " among " << ::testing::PrintToString(names);
  }

  // No visible control shows a symbol without a name.
  for (QAbstractButton* button : delegate->settingsWindow()->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || !button->text().isEmpty()) continue;
    EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
  }
}

}  // namespace
