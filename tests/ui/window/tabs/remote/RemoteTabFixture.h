#pragma once

#include "link/WebSocketServer.h"
#include "platform/Services.h"
#include "platform/Workspace.h"
#include "state/HistoryStore.h"
#include "support/FakeServices.h"
#include "support/PhoneClient.h"
#include "support/RecordingWorkspace.h"
#include "support/qt/ListeningServer.h"
#include "support/qt/QtWait.h"
#include "window/SettingsView.h"
#include "window/tabs/remote/AccessibilityWarningSection.h"
#include "window/tabs/remote/RemoteButton.h"
#include "window/tabs/remote/RemoteTab.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Command {
  std::string action;
  std::string command;
  bool operator==(const Command&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Command& command) {
  return out << command.action << " " << command.command;
}

inline const Command home{"nav_command", "home"};

// The main window at the Remote tab, shown and active with the keyboard focus on the tab's page, with a
// test phone connected to the application's own server.
class RemoteTabWithPhone : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::services().workspace = &workspace;
    server.historyStore = store;
    ASSERT_NO_FATAL_FAILURE(listening.listenWithPhone(phone, port));
    phone.ignoreActions({"get_sms_history", "get_call_history"});
  }

  void TearDown() override {
    view.reset();
    phone.close();
    listening.stop();
    QCoreApplication::processEvents();
  }

  // Builds the window (reading the trust state as it does at creation) and brings it up at the Remote
  // tab; whatever the window asks of the phone on appearing is taken off the wire.
  void openWindow(bool trusted = true, QSize size = {850, 550}) {
    fakes.accessibility.trusted = trusted;
    fakes.defaults.setInteger("selectedSettingsTab", SettingsView::remote);
    view = std::make_unique<SettingsView>();
    view->setHistory(store);
    view->resize(size);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ensureActive();
    focusOn(tab()->page());
    settleUntil(fakes.mainQueue, [] { return false; }, std::chrono::milliseconds(200));
    while (phone.receive(std::chrono::milliseconds(100))) {
    }
  }

  void focusOn(QWidget* widget) {
    ensureActive();
    widget->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(processEventsUntil([&] { return widget->hasFocus(); }));
  }

  // The widget with the keyboard focus as the accessibility tree reports it: the one that says it is
  // focused.
  static bool reportsFocus(QWidget* widget) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    return node != nullptr && node->state().focused;
  }

  RemoteTab* tab() const { return qobject_cast<RemoteTab*>(view->tabWidget(SettingsView::remote)); }

  QAbstractButton* buttonNamed(const QString& name) const {
    for (std::size_t index = 0; index < RemoteButton::all().size(); ++index) {
      if (tab()->button(index)->accessibleName() == name) return tab()->button(index);
    }
    return nullptr;
  }

  // The next message the phone receives, as its action and command.
  std::optional<Command> next(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    QCoreApplication::processEvents();
    const auto text = phone.receive(timeout);
    if (!text) return std::nullopt;
    const auto json = boost::json::parse(*text).as_object();
    EXPECT_EQ(json.size(), 2u) << *text;
    return Command{std::string(json.at("action").as_string()), std::string(json.at("command").as_string())};
  }

  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ensureActive();
    pressIn(view->windowHandle(), key, modifiers);
  }

  // Keys go to the active window only. Tests of other engineers' widgets on the shared display may map
  // a window of their own and take the focus for a moment; the main window takes it back here.
  void ensureActive() {
    for (int attempt = 0; attempt < 5 && !view->isActiveWindow(); ++attempt) {
      view->activateWindow();
      if (QTest::qWaitForWindowActive(view.get(), 1000)) break;
    }
    ASSERT_TRUE(view->isActiveWindow());
  }

  // A key typed into the window as the display delivers it; media keys carry no text.
  static void pressIn(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_Back && key < Qt::Key_unknown) {
      QTest::simulateEvent(window, true, key, modifiers, QString(), false);
      QTest::simulateEvent(window, false, key, modifiers, QString(), false);
    } else {
      QTest::keyClick(window, key, modifiers);
    }
  }

  // After keys that must send nothing: a click on Home is the next thing the phone hears.
  void expectNothingBeforeHome(const std::string& what) {
    tab()->button(16)->click();
    EXPECT_EQ(next(), home) << what;
  }

  FakeServices fakes;
  RecordingWorkspace workspace{platform::Workspace::ActivationPolicy::regular, false};
  std::shared_ptr<HistoryStore> store = std::make_shared<HistoryStore>();
  WebSocketServer& server = WebSocketServer::shared();
  ListeningServer listening{server, fakes.defaults,
                            [this](const auto& done) { return settleUntil(fakes.mainQueue, done); }};
  std::uint16_t port = 0;
  PhoneClient phone;
  std::unique_ptr<SettingsView> view;
};
