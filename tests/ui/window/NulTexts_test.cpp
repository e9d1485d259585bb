#include "ui/window/tabs/DeviceTabFixture.h"

#include "app/callpanels/ActiveCallBanner.h"
#include "app/callpanels/IncomingCallBanner.h"
#include "state/CallRecord.h"
#include "state/FileTransferRecord.h"
#include "state/SimInfo.h"
#include "state/SmsRecord.h"
#include "window/tabs/clipboard/ClipboardRowEditor.h"
#include "window/tabs/clipboard/ClipboardTab.h"
#include "window/tabs/messages/MessageThreadView.h"
#include "window/tabs/messages/MessagesTab.h"

#include <QToolButton>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QWidget>

#include <chrono>
#include <optional>
#include <initializer_list>
#include <set>
#include <string>

namespace {

using namespace std::string_literals;

// Texts the phone sends may hold a NUL character. A screen reader gets texts over AT-SPI, whose D-Bus
// strings end at a NUL, and a font draws it as an empty box: the window shows and names each NUL as
// U+2400 SYMBOL FOR NULL, up to the text's last character, and hands no assistive tool a U+0000.
std::set<QString> accessibleTexts(QAccessibleInterface* root) {
  std::set<QString> texts;
  const auto collect = [&texts](auto& self, QAccessibleInterface* node, int depth) -> void {
    if (node == nullptr || depth > 30) return;
    for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
      const QString text = node->text(kind);
      if (!text.isEmpty()) texts.insert(text);
    }
    for (int child = 0; child < node->childCount(); ++child) self(self, node->child(child), depth + 1);
  };
  collect(collect, root, 0);
  return texts;
}

bool holdsNul(const std::set<QString>& texts) {
  for (const QString& text : texts) {
    if (text.contains(QChar(u'\0'))) return true;
  }
  return false;
}

bool holds(const std::set<QString>& texts, const QString& wanted) {
  for (const QString& text : texts) {
    if (text.contains(wanted)) return true;
  }
  return false;
}

class NulTexts : public DeviceTabFixture {
 protected:
  NulTexts() : DeviceTabFixture(SettingsView::notifications) {}

  // Every name, description and value the shown tab gives a screen reader.
  std::set<QString> spokenTexts() {
    return accessibleTexts(QAccessible::queryAccessibleInterface(view->tabWidget(view->shownTab())));
  }

  // Whether the shown tab comes to say `wanted`: lists take the store's changes once a frame.
  bool hears(const QString& wanted) {
    return settle([&] { return holds(spokenTexts(), wanted); });
  }

  void showTab(SettingsView::Tab tab) {
    view->setSelectedTab(tab);
    settle();
  }
};

TEST_F(NulTexts, ANulInWhatThePhoneSendsIsShownAndSpokenAsTheSymbolForNull) {
  phoneSays(R"({"app":"Chat","title":"Anna\u0000Lee","body":"before\u0000after"})");
  EXPECT_TRUE(hears(QStringLiteral("Anna\u2400Lee"))) << "notification title";
  EXPECT_TRUE(hears(QStringLiteral("before\u2400after"))) << "notification body";
  EXPECT_FALSE(holdsNul(spokenTexts())) << "notifications";

  showTab(SettingsView::clipboard);
  phoneSays(R"({"action":"clipboard","text":"copied\u0000tail"})");
  ASSERT_TRUE(settle([&] { return !store->clipboardHistory.get().empty(); }));
  EXPECT_TRUE(hears(QStringLiteral("copied\u2400tail"))) << "clipboard text";
  EXPECT_FALSE(holdsNul(spokenTexts())) << "clipboard";

  showTab(SettingsView::call);
  CallRecord record;
  record.number = "0170\0"s "99";
  record.name = "Bob\0by"s;
  record.date = 1'700'000'000'000.0;
  record.type = 1;
  view->setPhoneCallLog({record});
  view->setDialpadNumber("12\0"s "34");
  EXPECT_TRUE(hears(QStringLiteral("Bob\u2400by"))) << "recent call name";
  EXPECT_TRUE(hears(QStringLiteral("0170\u240099"))) << "recent call number";
  EXPECT_TRUE(hears(QStringLiteral("12\u240034"))) << "dial pad number";
  EXPECT_FALSE(holdsNul(spokenTexts())) << "calls";
  saveScreenshot(QStringLiteral("nul-texts-calls.png"));

  showTab(SettingsView::fileDrop);
  FileTransferRecord transfer;
  transfer.id = makeUuid();
  transfer.fileName = "report\0.pdf"s;
  transfer.fileSize = 1'500;
  transfer.date = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  transfer.progress = 0.5;
  store->addFileTransfer(transfer);
  EXPECT_TRUE(hears(QStringLiteral("report\u2400.pdf"))) << "file name";
  EXPECT_FALSE(holdsNul(spokenTexts())) << "file drop";

  showTab(SettingsView::settings);
  store->connectedDeviceName.set("Pixel\0 8"s);
  store->connectedWifiName.set("Home\0Net"s);
  EXPECT_TRUE(hears(QStringLiteral("Pixel\u2400 8"))) << "device name";
  EXPECT_TRUE(hears(QStringLiteral("Home\u2400Net"))) << "Wi-Fi name";
  EXPECT_FALSE(holdsNul(spokenTexts())) << "settings";
}

TEST_F(NulTexts, AThreadWithNulsShowsItsHeaderRowsAndBubblesWhole) {
  const std::string address = "555\0"s "1234";
  store->availableSIMs.set({SimInfo{0, "Tele\0Mobil"s}});
  view->setPhoneSmsLog({SmsRecord(address, "Ann\0Lee"s, "hi\0there"s, 1'700'000'000'000.0, 1)});
  showTab(SettingsView::sms);
  EXPECT_TRUE(hears(QStringLiteral("Ann\u2400Lee"))) << "conversation row";
  EXPECT_TRUE(hears(QStringLiteral("hi\u2400there"))) << "conversation preview";

  view->setActiveRecipient(address);
  auto* thread = qobject_cast<MessagesTab*>(view->tabWidget(SettingsView::sms))->thread();
  ASSERT_TRUE(settle([&] { return thread->isVisible(); }));
  EXPECT_EQ(thread->nameLabel()->text(), QStringLiteral("Ann\u2400Lee"));
  EXPECT_EQ(thread->simPicker()->currentText(), QStringLiteral("Tele\u2400Mobil"));
  EXPECT_TRUE(hears(QStringLiteral("Tele\u2400Mobil"))) << "SIM picker";
  EXPECT_TRUE(hears(QStringLiteral("Received, hi\u2400there"))) << "bubble";
  EXPECT_FALSE(holdsNul(spokenTexts()));
  saveScreenshot(QStringLiteral("nul-texts-thread.png"));
}

TEST_F(NulTexts, TheCopyButtonCopiesTheOriginalBytesNulAndAll) {
  showTab(SettingsView::clipboard);
  phoneSays(R"({"action":"clipboard","text":"copied\u0000tail"})");
  auto* list = qobject_cast<ClipboardTab*>(view->tabWidget(SettingsView::clipboard))->list();
  ASSERT_TRUE(settle([&] { return rowEditor<ClipboardRowEditor>(list, 0) != nullptr; }));
  auto* editor = rowEditor<ClipboardRowEditor>(list, 0);
  EXPECT_EQ(editor->textLabel()->text(), QStringLiteral("copied\u2400tail"));

  fakes.pasteboard.clearContents();
  QTest::mouseClick(editor->copyButton(), Qt::LeftButton);
  EXPECT_EQ(fakes.pasteboard.string(), std::optional<std::string>("copied\0tail"s));
}

// Every accessible name under `node`.
void collectNames(QAccessibleInterface* node, std::set<QString>& names, int depth = 0) {
  if (node == nullptr || depth > 30) return;
  if (const QString name = node->text(QAccessible::Name); !name.isEmpty()) names.insert(name);
  for (int child = 0; child < node->childCount(); ++child) collectNames(node->child(child), names, depth + 1);
}

TEST(NulTextsCallPanels, TheCallersNameAndNumberAreShownAndSpokenWhole) {
  IncomingCallBanner incoming(IncomingCallInfo("0170\0"s "99", "Bob\0by"s), [] {}, [] {});
  EXPECT_EQ(incoming.title(), QStringLiteral("Bob\u2400by"));
  EXPECT_EQ(incoming.detail(), std::optional<QString>(QStringLiteral("0170\u240099")));
  ActiveCallBanner active("Bob\0by"s, "0170\0"s "99");
  EXPECT_EQ(active.title(), QStringLiteral("Bob\u2400by"));
  EXPECT_EQ(active.detail(), std::optional<QString>(QStringLiteral("0170\u240099")));
  for (QWidget* banner : std::initializer_list<QWidget*>{&incoming, &active}) {
    std::set<QString> names;
    collectNames(QAccessible::queryAccessibleInterface(banner), names);
    EXPECT_TRUE(names.count(QStringLiteral("Bob\u2400by"))) << "the caller's name is spoken";
    EXPECT_TRUE(names.count(QStringLiteral("0170\u240099"))) << "the caller's number is spoken";
  }
}

}  // namespace
