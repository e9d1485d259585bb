#include "TrayFixture.h"

#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

#include <QMimeData>
#include <QUrl>

#include <boost/json/parse.hpp>

#include <fstream>

namespace {

boost::json::object parsed(const std::optional<std::string>& message) {
  EXPECT_TRUE(message.has_value());
  return message ? boost::json::parse(*message).as_object() : boost::json::object{};
}

class SendToPhone : public TrayFixture {
 protected:
  std::filesystem::path makeFile(const std::string& name, const std::string& contents) {
    const auto path = TemporaryHome::current() / name;
    std::ofstream(path) << contents;
    return path;
  }
};

TEST_F(SendToPhone, ThreeFilesAreLoggedAndSentInOrderThenFileDropShowsOnce) {
  buildStatusMenu();
  const auto port = listen();
  PhoneClient phone;
  connectGreeted(phone, port);

  const auto a = makeFile("a.txt", "first");
  const auto b = makeFile("b c.pdf", "second");
  const auto c = makeFile("c.jpg", "third");
  QMimeData pasteboard;
  pasteboard.setUrls({QUrl::fromLocalFile(QString::fromStdString(a.string())),
                      QUrl::fromLocalFile(QString::fromStdString(b.string())),
                      QUrl::fromLocalFile(QString::fromStdString(c.string()))});
  LogCapture log;
  QString error = QStringLiteral("untouched");
  delegate->handleSendToAndroidService(pasteboard, QStringLiteral("user data"), &error);

  EXPECT_EQ(log.linesStartingWith("[AppDelegate] Service triggered for file: "),
            (std::vector<std::string>{"[AppDelegate] Service triggered for file: a.txt",
                                      "[AppDelegate] Service triggered for file: b c.pdf",
                                      "[AppDelegate] Service triggered for file: c.jpg"}));
  EXPECT_EQ(error, QStringLiteral("untouched"));
  // The window opens only after the entry has returned.
  EXPECT_EQ(delegate->settingsWindow(), nullptr);

  for (const char* name : {"a.txt", "b c.pdf", "c.jpg"}) {
    const auto start = nextOf(phone, "file_transfer_start", 100);  // past a file's chunks
    EXPECT_EQ(start.at("fileName").as_string(), name);
  }
  ASSERT_TRUE(processEventsUntil([&] { return delegate->settingsWindow() != nullptr; }));
  bool settled = false;
  mainQueue.async([&] { settled = true; });
  ASSERT_TRUE(processEventsUntil([&] { return settled; }));
  EXPECT_EQ(regularPolicies(), 1);
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::fileDrop);
  EXPECT_EQ(defaults.integer("selectedSettingsTab"), 5);
}

TEST_F(SendToPhone, TextOrOtherUrlsDoNothingAtAll) {
  buildStatusMenu();
  const auto port = listen();
  PhoneClient phone;
  connectGreeted(phone, port);
  LogCapture log;

  QMimeData text;
  text.setText(QStringLiteral("/etc/hostname"));
  delegate->handleSendToAndroidService(text, QString(), nullptr);
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
  delegate->handleSendToAndroidService(web, QString(), nullptr);

  // Anything sent by the entries would arrive before this clipboard text.
  pasteboard.setString("marker");
  AppDelegateProbe::onMenuSendClipboard(*delegate);
  EXPECT_EQ(parsed(phone.receive()).at("action").as_string(), "clipboard");
  bool settled = false;
  mainQueue.async([&] { settled = true; });
  ASSERT_TRUE(processEventsUntil([&] { return settled; }));
  EXPECT_TRUE(log.linesStartingWith("[AppDelegate]").empty());
  EXPECT_EQ(delegate->settingsWindow(), nullptr);
}

TEST_F(SendToPhone, AnEmptyFileListStillShowsFileDrop) {
  QMimeData pasteboard;
  pasteboard.setUrls({});
  pasteboard.setData(QStringLiteral("text/uri-list"), QByteArray());
  delegate->handleSendToAndroidService(pasteboard, QString(), nullptr);
  ASSERT_TRUE(processEventsUntil([&] { return delegate->settingsWindow() != nullptr; }));
  EXPECT_EQ(settingsView()->shownTab(), SettingsView::fileDrop);
}

TEST_F(SendToPhone, SendClipboardSendsOnlyNonEmptyTextAsItIs) {
  buildStatusMenu();
  const auto port = listen();
  PhoneClient phone;
  connectGreeted(phone, port);
  QAction* sendClipboard = delegate->menu()->actions()[9];

  // No text, then empty text: nothing; spaces and a text: sent unchanged, in order.
  sendClipboard->trigger();
  pasteboard.setString("");
  sendClipboard->trigger();
  pasteboard.setString("   ");
  sendClipboard->trigger();
  pasteboard.setString("Hello \"phone\" ✓\n");
  sendClipboard->trigger();

  auto first = parsed(phone.receive());
  EXPECT_EQ(first.at("action").as_string(), "clipboard");
  EXPECT_EQ(first.at("text").as_string(), "   ");
  auto second = parsed(phone.receive());
  EXPECT_EQ(second.at("text").as_string(), "Hello \"phone\" ✓\n");
}

}  // namespace
