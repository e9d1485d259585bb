// Every text the window draws keeps at least 4.5:1 contrast against what it is drawn on, under a
// light and a dark palette: the colours are the pens the code chose, the backgrounds what the
// rendering shows behind each text.

#include "ui/window/tabs/settings/TabFixture.h"

#include "support/qt/DrawnTexts.h"
#include "ui/window/tabs/notifications/SampleNotification.h"
#include "window/widgets/ReadableColour.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QPalette>

#include <chrono>
#include <sstream>
#include <utility>

namespace {

// A dark scheme with a dim highlight, as qt6ct's "darker" has: its highlight gives 1.6:1 on a row.
QPalette darkerScheme() {
  QPalette palette;
  const auto set = [&palette](QPalette::ColorRole role, const char* colour) {
    palette.setColor(QPalette::All, role, QColor(QString::fromLatin1(colour)));
  };
  set(QPalette::WindowText, "#ffffff");
  set(QPalette::Button, "#424245");
  set(QPalette::Light, "#979797");
  set(QPalette::Midlight, "#5e5c64");
  set(QPalette::Dark, "#303030");
  set(QPalette::Mid, "#3f3f36");
  set(QPalette::Text, "#ffffff");
  set(QPalette::BrightText, "#ffffff");
  set(QPalette::ButtonText, "#ffffff");
  set(QPalette::Base, "#3d3d3d");
  set(QPalette::Window, "#222020");
  set(QPalette::Shadow, "#e7e4e0");
  set(QPalette::Highlight, "#12608a");
  set(QPalette::HighlightedText, "#f9f9f9");
  set(QPalette::Link, "#0986d3");
  set(QPalette::LinkVisited, "#a70b06");
  set(QPalette::AlternateBase, "#5c5b5a");
  set(QPalette::ToolTipBase, "#3f3f36");
  set(QPalette::ToolTipText, "#ffffff");
  set(QPalette::PlaceholderText, "#8e8e8e");
  return palette;
}

class ReadableTexts : public TabFixture {
 protected:
  void TearDown() override {
    TabFixture::TearDown();
    QApplication::setPalette(lightPalette);
  }

  // Rows in every list, a phone connected and a reply open, so that every kind of text is drawn.
  void fillTheWindow() {
    store->connectedRemoteIP.set("192.168.1.30");
    store->connectedDeviceName.set("Galaxy");
    store->batteryLevel.set(15);
    store->add(notification("Messages", "Ann Lee", "Lunch at one?", std::string("reply-key")));
    store->add(notification("Calendar", "Standup", "In ten minutes"));
    store->addClipboard("A copied paragraph");
    FileTransferRecord received;
    received.id = makeUuid();
    received.fileName = "photo.jpg";
    received.fileSize = 2'000'000;
    received.date = std::chrono::system_clock::now();
    received.progress = 0.4;
    store->addFileTransfer(received);
    view->setPhoneCallLog({CallRecord{"5550001111", std::string("Ann Lee"), 1'797'638'000'000.0, 0, 3},
                           CallRecord{"5550002222", std::nullopt, 1'797'637'000'000.0, 60, 2}});
    view->setPhoneSmsLog(std::vector<SmsRecord>{SmsRecord("5550001111", std::string("Ann Lee"), "Lunch at one?", 1'797'638'000'000.0, 1),
                                                SmsRecord("5550001111", std::string("Ann Lee"), "Yes, see you", 1'797'638'100'000.0, 2)});
    view->setActiveRecipient("5550001111");
  }

  // "tab: text (colour on background, ratio)" for each text below the minimum.
  std::vector<std::string> unreadableTexts(const char* where) {
    settleUntil();
    const DrawnTexts drawn(*view);
    std::vector<std::string> found;
    for (const auto& text : drawn.texts()) {
      const QColor background = drawn.background(text.rect, text.colour);
      const double ratio = ReadableColour::contrast(text.colour, background);
      if (ratio >= ReadableColour::minimumContrast) continue;
      std::ostringstream line;
      line.precision(2);
      line << where << ": \"" << text.text.toStdString() << "\" (" << text.colour.name(QColor::HexArgb).toStdString()
           << " on " << background.name().toStdString() << ", " << ratio << ":1)";
      found.push_back(line.str());
    }
    EXPECT_FALSE(drawn.texts().empty()) << where;
    return found;
  }

  void expectEveryTabReadable(const char* scheme) {
    const struct {
      SettingsView::Tab tab;
      const char* name;
    } tabs[] = {
        {SettingsView::settings, "Settings"}, {SettingsView::notifications, "Notifications"},
        {SettingsView::sms, "Messages"},      {SettingsView::info, "Info"},
        {SettingsView::call, "Calls"},        {SettingsView::fileDrop, "File Drop"},
        {SettingsView::clipboard, "Clipboard"}, {SettingsView::remote, "Remote"},
    };
    openView(SettingsView::settings, QSize(900, 600));
    fillTheWindow();
    std::vector<std::string> unreadable;
    for (const auto& entry : tabs) {
      view->setSelectedTab(entry.tab);
      const std::string where = std::string(scheme) + " " + entry.name;
      const auto found = unreadableTexts(where.c_str());
      unreadable.insert(unreadable.end(), found.begin(), found.end());
    }
    // Selected rows draw their texts on a tint of the accent.
    for (const auto& [tab, name] : {std::pair{SettingsView::notifications, "Notifications"}, std::pair{SettingsView::fileDrop, "File Drop"}}) {
      view->setSelectedTab(tab);
      for (auto* list : view->tabWidget(tab)->findChildren<QListView*>()) {
        if (list->model()->rowCount() > 0) list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
      }
      const std::string where = std::string(scheme) + " " + name + ", a row selected";
      const auto found = unreadableTexts(where.c_str());
      unreadable.insert(unreadable.end(), found.begin(), found.end());
    }
    EXPECT_TRUE(unreadable.empty()) << ::testing::PrintToString(unreadable);
  }

  const QPalette lightPalette = QApplication::palette();
};

TEST_F(ReadableTexts, EveryTextReadsUnderALightPalette) { expectEveryTabReadable("light"); }

TEST_F(ReadableTexts, EveryTextReadsUnderADarkPalette) {
  QApplication::setPalette(darkerScheme());
  expectEveryTabReadable("dark");
  view->setSelectedTab(SettingsView::notifications);
  settleUntil();
  saveScreenshot(*view, QStringLiteral("notifications-tab-dark.png"));
}

}  // namespace
