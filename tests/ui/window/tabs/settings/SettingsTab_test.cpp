#include "TabFixture.h"

#include "platform/LocalIPAddress.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "window/tabs/settings/LocalIPRow.h"
#include "window/tabs/settings/NotificationRow.h"
#include "window/tabs/settings/PhonesSection.h"
#include "window/tabs/settings/PortRow.h"
#include "window/tabs/settings/SettingsTab.h"
#include "window/tabs/settings/StatusRow.h"
#include "window/widgets/SymbolLabel.h"
#include "window/widgets/ReadableColour.h"
#include "window/widgets/SystemColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <fstream>
#include <optional>

namespace {

using platform::AuthorizationStatus;

class SettingsTabTest : public TabFixture {
 protected:
  SettingsTab& tab() const { return *qobject_cast<SettingsTab*>(view->tabWidget(SettingsView::settings)); }
  QLineEdit& portField() const { return *tab().portRow()->field(); }
  bool restartShown() const { return !tab().portRow()->restartButton()->isHidden(); }
  // Somewhere else to put the focus, so that the port field is left.
  void leavePortField() const {
    tab().launchAtLoginToggle()->setFocus();
    ASSERT_FALSE(portField().hasFocus());
  }
  // Lets the queued redraw of the status row run.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
};

TEST_F(SettingsTabTest, PortFieldStoresOnlyCommittedNewWholeNumbers) {
  enum class Commit { returnKey, leave };
  const struct {
    const char* what;
    std::optional<std::int64_t> storedBefore;
    std::optional<const char*> typed;  // absent: the field is entered and left without an edit
    Commit commit;
    std::optional<std::int64_t> storedAfter;
    bool restart;
    const char* shown;
  } cases[] = {
      {"a new valid value", std::nullopt, "9000", Commit::returnKey, 9000, true, "9000"},
      {"a new value, by leaving", std::nullopt, "9100", Commit::leave, 9100, true, "9100"},
      {"the default again", std::nullopt, "8765", Commit::returnKey, std::nullopt, false, "8765"},
      {"the stored value again", 9000, "9000", Commit::leave, 9000, false, "9000"},
      {"letters", std::nullopt, "80ab", Commit::leave, std::nullopt, false, "8765"},
      {"zero", std::nullopt, "0", Commit::returnKey, 0, true, "0"},
      {"negative", 9000, "-5", Commit::returnKey, -5, true, "-5"},
      {"above the largest port", 9000, "70000", Commit::returnKey, 9000, false, "9000"},
      {"empty", std::nullopt, "", Commit::returnKey, std::nullopt, false, "8765"},
      {"leaving without an edit", std::nullopt, std::nullopt, Commit::leave, std::nullopt, false, "8765"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.storedBefore) {
      defaults.setInteger("port", *c.storedBefore);
    } else {
      defaults.remove("port");
    }
    openView(SettingsView::settings);
    EXPECT_EQ(portField().text(), QString::number(c.storedBefore.value_or(8765)));
    EXPECT_EQ(portField().placeholderText(), QStringLiteral("8765"));
    portField().setFocus();
    ASSERT_TRUE(portField().hasFocus());
    if (c.typed) {
      portField().selectAll();
      QTest::keyClick(&portField(), Qt::Key_Backspace);
      QTest::keyClicks(&portField(), QString::fromUtf8(*c.typed));
      EXPECT_EQ(defaults.integer("port"), c.storedBefore) << "stored on a keystroke";
    }
    if (c.commit == Commit::returnKey) {
      QTest::keyClick(&portField(), Qt::Key_Return);
    }
    leavePortField();
    EXPECT_EQ(defaults.integer("port"), c.storedAfter);
    EXPECT_EQ(restartShown(), c.restart);
    EXPECT_EQ(view->serverRestartNeeded(), c.restart);
    EXPECT_EQ(portField().text(), QString::fromUtf8(c.shown));
  }
}

TEST_F(SettingsTabTest, RestartMovesTheServerToTheNewPort) {
  const std::uint16_t oldPort = listen();
  openView(SettingsView::settings);
  PhoneClient phone;
  connectGreeted(phone, oldPort);
  ASSERT_TRUE(processEventsUntil([&] { return !tab().statusRow()->connectedPart()->isHidden(); }));

  const std::uint16_t newPort = LoopbackServer::freePort();
  portField().setFocus();
  portField().selectAll();
  QTest::keyClicks(&portField(), QString::number(newPort));
  QTest::keyClick(&portField(), Qt::Key_Return);
  EXPECT_EQ(defaults.integer("port"), newPort);
  ASSERT_TRUE(restartShown());
  // The server reads the port only when it starts: the phone stays.
  server().send("still on the old port");
  EXPECT_EQ(phone.receive(), "still on the old port");

  tab().portRow()->restartButton()->click();
  EXPECT_FALSE(restartShown()) << "the button stays until the restart is done";
  EXPECT_TRUE(phone.waitClosed());
  EXPECT_TRUE(processEventsUntil([&] { return !tab().statusRow()->notConnectedPart()->isHidden(); }));
  ASSERT_TRUE(waitForStatus("listening on :" + std::to_string(newPort)));
  PhoneClient again;
  connectGreeted(again, newPort);
  EXPECT_TRUE(processEventsUntil([&] { return !tab().statusRow()->connectedPart()->isHidden(); }));
}

TEST_F(SettingsTabTest, StatusRowShowsTheConnectionAndTheBattery) {
  const QColor primary = QApplication::palette().color(QPalette::WindowText);
  const struct {
    const char* what;
    std::optional<std::string> remoteIP;
    std::optional<std::string> wifiName;
    std::optional<std::string> deviceName;
    std::optional<std::int64_t> battery;
    bool charging;
    std::optional<const char*> name;  // the device-name line; absent: not shown
    const char* detail;
    std::optional<const char*> percent;  // absent: no battery part
    const char* symbol;
    QColor colour;
  } cases[] = {
      {"no names", "192.168.1.20", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt,
       "IP: 192.168.1.20", std::nullopt, "", {}},
      {"an empty address still counts", "", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, "IP: ",
       std::nullopt, "", {}},
      {"Wi-Fi name instead of the address", "192.168.1.20", "Home <b>Net</b>", std::nullopt, std::nullopt, false,
       std::nullopt, "Home <b>Net</b>", std::nullopt, "", {}},
      {"an empty Wi-Fi name is still shown", "192.168.1.20", "", "Pixel 8", std::nullopt, false, "Pixel 8", "",
       std::nullopt, "", {}},
      {"19 % is low", "192.168.1.20", std::nullopt, std::nullopt, 19, false, std::nullopt, "IP: 192.168.1.20",
       "19%", "battery.100", SystemColors::red()},
      {"20 % is not", "192.168.1.20", std::nullopt, std::nullopt, 20, false, std::nullopt, "IP: 192.168.1.20",
       "20%", "battery.100", primary},
      {"charging", "10.0.0.2", "Cafe", "Pixel", 85, true, "Pixel", "Cafe", "85%", "battery.100.bolt", primary},
      {"charging and low", "10.0.0.2", "Cafe", "Pixel", 5, true, "Pixel", "Cafe", "5%", "battery.100.bolt",
       SystemColors::red()},
  };
  openView(SettingsView::settings);
  StatusRow& row = *tab().statusRow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store->connectedRemoteIP.set(c.remoteIP);
    store->connectedWifiName.set(c.wifiName);
    store->connectedDeviceName.set(c.deviceName);
    store->batteryLevel.set(c.battery);
    store->isCharging.set(c.charging);
    settle();
    ASSERT_FALSE(row.connectedPart()->isHidden());
    EXPECT_TRUE(row.notConnectedPart()->isHidden());
    EXPECT_EQ(!row.deviceNameLabel()->isHidden(), c.name.has_value());
    if (c.name) {
      EXPECT_EQ(row.deviceNameLabel()->text(), QString::fromUtf8(*c.name));
    }
    EXPECT_EQ(row.detailLabel()->text(), QString::fromUtf8(c.detail));
    EXPECT_EQ(row.detailLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(!row.batteryText()->isHidden(), c.percent.has_value());
    EXPECT_EQ(!row.batterySymbol()->isHidden(), c.percent.has_value());
    if (!c.percent) continue;
    EXPECT_EQ(row.batteryText()->text(), QString::fromUtf8(*c.percent));
    EXPECT_EQ(row.batterySymbol()->symbol(), QString::fromUtf8(c.symbol));
    EXPECT_EQ(row.batterySymbol()->colour(), c.colour);
  }

  // The phone leaves; its last battery report stays in the store but is not shown.
  store->connectedRemoteIP.set(std::nullopt);
  settle();
  EXPECT_TRUE(row.connectedPart()->isHidden());
  EXPECT_FALSE(row.notConnectedPart()->isHidden());
  const QStringList texts = accessibleTexts(&tab());
  EXPECT_TRUE(texts.contains(QStringLiteral("Not Connected")));
  EXPECT_TRUE(texts.contains(
      QStringLiteral("Download 'Tessaro Android' and enter this IP and Port in the app settings to link your devices.")));
  EXPECT_FALSE(texts.contains(QStringLiteral("5%")));
}

TEST_F(SettingsTabTest, StatusRowCatchesUpWithChangesMadeWhileAnotherTabWasShown) {
  openView(SettingsView::settings);
  view->setSelectedTab(SettingsView::info);
  store->connectedRemoteIP.set("192.168.1.30");
  store->connectedDeviceName.set("Galaxy");
  view->setSelectedTab(SettingsView::settings);
  settle();
  EXPECT_EQ(tab().statusRow()->deviceNameLabel()->text(), QStringLiteral("Galaxy"));
  EXPECT_EQ(tab().statusRow()->detailLabel()->text(), QStringLiteral("IP: 192.168.1.30"));
}

// A port that another program holds: the row says the server could not start and why, not "enter
// this Port in the app", until the server's own next attempt listens there.
TEST_F(SettingsTabTest, StatusRowTellsWhyTheServerCouldNotStartUntilItListensAgain) {
  listen();
  openView(SettingsView::settings);
  const StatusRow& row = *tab().statusRow();
  EXPECT_EQ(row.notConnectedTitle()->text(), QStringLiteral("Not Connected"));

  boost::asio::io_context io;
  std::optional<boost::asio::ip::tcp::acceptor> holder(std::in_place, io);
  holder->open(boost::asio::ip::tcp::v6());
  holder->set_option(boost::asio::ip::v6_only(false));
  holder->bind({boost::asio::ip::tcp::v6(), 0});
  holder->listen();
  const std::uint16_t held = holder->local_endpoint().port();
  portField().setFocus();
  portField().selectAll();
  QTest::keyClicks(&portField(), QString::number(held));
  QTest::keyClick(&portField(), Qt::Key_Return);
  tab().portRow()->restartButton()->click();

  ASSERT_TRUE(processEventsUntil([&] { return row.notConnectedTitle()->text() == QStringLiteral("Server Not Running"); }));
  EXPECT_FALSE(row.notConnectedPart()->isHidden());
  EXPECT_EQ(row.notConnectedText()->text(),
            QStringLiteral("The server could not start: Address already in use. Choose another port and press Restart."));
  EXPECT_TRUE(accessibleTexts(view.get()).contains(QStringLiteral("Server Not Running")));

  holder.reset();
  ASSERT_TRUE(waitForStatus("listening on :" + std::to_string(held)));
  EXPECT_TRUE(processEventsUntil([&] { return row.notConnectedTitle()->text() == QStringLiteral("Not Connected"); }));
  EXPECT_EQ(row.notConnectedText()->text(),
            QStringLiteral("Download 'Tessaro Android' and enter this IP and Port in the app settings to link your devices."));
}

TEST_F(SettingsTabTest, LaunchAtLoginWritesTheAutostartEntryAndShowsWhatTheSystemReports) {
  const auto entry = platform::XdgAutostartLoginItems::entryPath();
  openView(SettingsView::settings);
  QCheckBox& toggle = *tab().launchAtLoginToggle();
  EXPECT_EQ(toggle.text(), QStringLiteral("Launch at login"));
  EXPECT_FALSE(toggle.isChecked());

  toggle.click();
  EXPECT_TRUE(std::filesystem::exists(entry));
  EXPECT_TRUE(toggle.isChecked());
  EXPECT_TRUE(view->launchAtLogin());
  toggle.click();
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_FALSE(toggle.isChecked());
  EXPECT_FALSE(view->launchAtLogin());

  // A file where the autostart folder belongs: the registration fails, also for root.
  std::filesystem::remove_all(entry.parent_path());
  std::ofstream(entry.parent_path()) << "not a folder";
  LogCapture log;
  toggle.click();
  EXPECT_FALSE(toggle.isChecked()) << "shows launch at login on while it is off";
  EXPECT_FALSE(view->launchAtLogin());
  EXPECT_EQ(log.linesStartingWith("LaunchAtLogin error: ").size(), 1u);
}

// One LAN interface whose address the test changes, as getifaddrs would report it.
struct FakeInterface {
  std::string name = "eth0";
  sockaddr_in address{};
  ifaddrs entry{};
  bool present = true;

  void setAddress(const char* text) {
    address.sin_family = AF_INET;
    inet_pton(AF_INET, text, &address.sin_addr);
  }
  void install() {
    entry.ifa_name = name.data();
    entry.ifa_flags = IFF_UP | IFF_RUNNING;
    entry.ifa_addr = reinterpret_cast<sockaddr*>(&address);
    LocalIPAddress::setInterfaceFunctions(
        [this](ifaddrs** list) {
          *list = present ? &entry : nullptr;
          return 0;
        },
        [](ifaddrs*) {});
  }
  ~FakeInterface() { LocalIPAddress::setInterfaceFunctions({}, {}); }
};

TEST_F(SettingsTabTest, CopyPutsTheAddressOfTheMomentOnTheClipboard) {
  FakeInterface network;
  network.setAddress("192.168.1.5");
  network.install();
  openView(SettingsView::settings);
  LocalIPRow& row = *tab().localIPRow();
  EXPECT_EQ(row.addressLabel()->text(), QStringLiteral("192.168.1.5"));
  EXPECT_TRUE(row.addressLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

  network.setAddress("10.1.2.3");  // the network changed since the row was drawn
  row.copyButton()->click();
  EXPECT_EQ(pasteboard.calls(), (std::vector<std::string>{"clear", "set:10.1.2.3"}));

  network.present = false;
  row.copyButton()->click();
  EXPECT_EQ(pasteboard.string(), "Not found");
  EXPECT_TRUE(processEventsUntil([&] { return row.addressLabel()->text() == QStringLiteral("Not found"); }))
      << "the row does not follow the network";
}

TEST_F(SettingsTabTest, NotificationRowFollowsTheStatusReadWhenTheTabAppears) {
  notifications.status = AuthorizationStatus::notDetermined;
  openView(SettingsView::settings);
  NotificationRow& row = *tab().notificationRow();
  const auto shown = [&] {
    QStringList parts;
    if (!row.requestButton()->isHidden()) parts << row.requestButton()->text();
    if (!row.blockedButton()->isHidden()) parts << row.blockedButton()->text();
    if (!row.enabledPart()->isHidden()) parts << QStringLiteral("Enabled");
    return parts.join(QLatin1Char('|'));
  };
  settle();
  EXPECT_EQ(shown(), QStringLiteral("Request Permission"));

  // No prompt on this desktop: the button reads the status again.
  notifications.status = AuthorizationStatus::authorized;
  row.requestButton()->click();
  settle();
  EXPECT_EQ(shown(), QStringLiteral("Enabled"));
  EXPECT_TRUE(accessibleTexts(&row).contains(QStringLiteral("Enabled")));

  // Read again only when the tab comes back on screen.
  notifications.status = AuthorizationStatus::denied;
  settle();
  EXPECT_EQ(shown(), QStringLiteral("Enabled"));
  view->setSelectedTab(SettingsView::info);
  view->setSelectedTab(SettingsView::settings);
  settle();
  EXPECT_EQ(shown(), QStringLiteral("Blocked - Open Settings"));
  // Red, as dark as it must be to read on the button.
  const QPalette blocked = row.blockedButton()->palette();
  EXPECT_EQ(blocked.color(QPalette::ButtonText).hue(), SystemColors::red().hue());
  EXPECT_GE(ReadableColour::contrast(blocked.color(QPalette::ButtonText), blocked.color(QPalette::Button)),
            ReadableColour::minimumContrast);

  notifications.status = AuthorizationStatus::authorized;
  row.blockedButton()->click();
  settle();
  EXPECT_EQ(workspace.notificationSettingsOpened, 1);
  EXPECT_EQ(shown(), QStringLiteral("Blocked - Open Settings")) << "read again after opening the settings";
}

TEST_F(SettingsTabTest, RemovedPhoneIsDisconnectedAndAskedAboutAgain) {
  defaults.setStringList("approvedPhones", {"127.0.0.1", "127.0.0.2"});
  const std::uint16_t port = listen();
  openView(SettingsView::settings);
  PhonesSection& phones = *tab().phonesSection();
  EXPECT_EQ(phones.addresses(), (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
  PhoneClient kept;
  connectGreeted(kept, port, "127.0.0.1");
  PhoneClient removed;
  connectGreeted(removed, port, "127.0.0.2");

  QToolButton* remove = phones.removeButton(QStringLiteral("127.0.0.2"));
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove 127.0.0.2"));
  remove->click();
  EXPECT_TRUE(removed.waitClosed());
  EXPECT_EQ(defaults.stringList("approvedPhones"), std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(processEventsUntil([&] { return phones.addresses() == QStringList{QStringLiteral("127.0.0.1")}; }));
  server().send("for approved phones");
  EXPECT_EQ(kept.receive(), "for approved phones");

  PhoneClient again;
  ASSERT_TRUE(again.connect(port, "127.0.0.2"));
  EXPECT_TRUE(approval.waitForQuestion("127.0.0.2"));
  EXPECT_EQ(again.receive(std::chrono::milliseconds(300)), std::nullopt) << "greeted without approval";

  // A phone approved meanwhile (through the question) appears in the list.
  ASSERT_TRUE(approval.answer("127.0.0.2", platform::PeerApproval::Decision::allow));
  EXPECT_TRUE(processEventsUntil([&] { return phones.addresses().size() == 2; }));
}

TEST_F(SettingsTabTest, EveryTextAndButtonReachesAScreenReader) {
  FakeInterface network;
  network.setAddress("192.168.1.5");
  network.install();
  openView(SettingsView::settings);
  const QStringList texts = accessibleTexts(&tab());
  for (const char* expected :
       {"Server & Network", "Status", "Local IP", "192.168.1.5", "Copy IP address", "Port", "8765", "Notifications",
        "General", "Launch at login", "Phones", "127.0.0.1", "Remove 127.0.0.1",
        "Tip: For a permanent connection, reserve this IP address for this computer in your router's DHCP settings. "
        "This prevents the address from changing and disconnecting your Android device."}) {
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
  }
  for (auto* button : tab().findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(&tab())) {
      EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty()) << button->metaObject()->className();
    }
  }
}

TEST_F(SettingsTabTest, Screenshots) {
  const std::uint16_t port = listen();
  openView(SettingsView::settings);
  const auto fullHeight = [&] {
    auto* scroll = tab().findChild<QScrollArea*>();
    view->resize(650, scroll->widget()->sizeHint().height() + 4);
    settle();
  };
  fullHeight();
  saveScreenshot(*view, QStringLiteral("settings-tab-not-connected.png"));

  PhoneClient phone;
  connectGreeted(phone, port);
  ASSERT_TRUE(phone.sendText(R"({"action":"device_info","deviceName":"Pixel 8","wifiName":"Home Wi-Fi"})"));
  ASSERT_TRUE(phone.sendText(R"({"action":"battery_status","level":85,"isCharging":true})"));
  ASSERT_TRUE(processEventsUntil([&] { return tab().statusRow()->batteryText()->text() == QStringLiteral("85%"); }));
  portField().setFocus();
  portField().selectAll();
  QTest::keyClicks(&portField(), QStringLiteral("9001"));
  QTest::keyClick(&portField(), Qt::Key_Return);
  fullHeight();
  saveScreenshot(*view, QStringLiteral("settings-tab-connected.png"));
}

}  // namespace
