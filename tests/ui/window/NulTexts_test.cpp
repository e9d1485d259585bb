#include "ui/window/tabs/DeviceTabFixture.h"

#include "state/CallRecord.h"

#include <QAccessible>
#include <QWidget>

#include <set>
#include <string>

namespace {

using namespace std::string_literals;

// Texts the phone sends may hold a NUL character, which a C string would end at: each is shown and
// read out whole, up to its last character.
class NulTexts : public DeviceTabFixture {
 protected:
  NulTexts() : DeviceTabFixture(SettingsView::notifications) {}

  // Every name, description and value the shown tab gives a screen reader.
  std::set<QString> spokenTexts() {
    std::set<QString> texts;
    collect(QAccessible::queryAccessibleInterface(view->tabWidget(view->shownTab())), texts, 0);
    return texts;
  }

  static void collect(QAccessibleInterface* node, std::set<QString>& texts, int depth) {
    if (node == nullptr || depth > 30) return;
    for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
      const QString text = node->text(kind);
      if (!text.isEmpty()) texts.insert(text);
    }
    for (int child = 0; child < node->childCount(); ++child) collect(node->child(child), texts, depth + 1);
  }

  // Whether the shown tab comes to say `whole`, NUL and all: lists take the store's changes once a frame.
  bool hears(const std::string& whole) {
    return settle([&] { return heard(spokenTexts(), whole); });
  }

  static bool heard(const std::set<QString>& texts, const std::string& whole) {
    const QString wanted = QString::fromStdString(whole);
    for (const QString& text : texts) {
      if (text.contains(wanted)) return true;
    }
    return false;
  }
};

TEST_F(NulTexts, ANulInWhatThePhoneSendsCutsNothingShownOrSpoken) {
  phoneSays(R"({"app":"Chat","title":"Anna\u0000Lee","body":"before\u0000after"})");
  EXPECT_TRUE(hears("Anna\0Lee"s)) << "notification title";
  EXPECT_TRUE(hears("before\0after"s)) << "notification body";

  view->setSelectedTab(SettingsView::clipboard);
  phoneSays(R"({"action":"clipboard","text":"copied\u0000tail"})");
  ASSERT_TRUE(settle([&] { return !store->clipboardHistory.get().empty(); }));
  EXPECT_TRUE(hears("copied\0tail"s)) << "clipboard text";

  view->setSelectedTab(SettingsView::call);
  CallRecord record;
  record.number = "0170\0"s "99";
  record.name = "Bob\0by"s;
  record.date = 1'700'000'000'000.0;
  record.type = 1;
  view->setPhoneCallLog({record});
  view->setDialpadNumber("12\0"s "34");
  EXPECT_TRUE(hears("Bob\0by"s)) << "recent call name";
  EXPECT_TRUE(hears("0170\0"s "99")) << "recent call number";
  EXPECT_TRUE(hears("12\0"s "34")) << "dial pad number";
  saveScreenshot(QStringLiteral("nul-texts-calls.png"));
}

}  // namespace
