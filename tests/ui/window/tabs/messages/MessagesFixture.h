#pragma once

#include "ui/app/TrayFixture.h"

#include "window/tabs/messages/ConversationListModel.h"
#include "window/tabs/messages/ConversationListPane.h"
#include "window/tabs/messages/MessageListModel.h"
#include "window/tabs/messages/MessageThreadView.h"
#include "window/tabs/messages/MessagesTab.h"

#include "platform/InProcessNotifications.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QTest>

#include <boost/json/parse.hpp>

#include <string>
#include <vector>

// The main window opened on the Messages tab, with helpers to feed histories and read the lists.
class MessagesFixture : public TrayFixture {
 protected:
  void openMessages() {
    AppDelegateProbe::showSettings(*delegate, 2);
    ASSERT_TRUE(processEventsUntil([&] { return delegate->settingsWindow()->isVisible(); }));
    view = settingsView();
    tab = qobject_cast<MessagesTab*>(view->tabWidget(SettingsView::sms));
    ASSERT_NE(tab, nullptr);
  }

  static SmsRecord sms(std::string address, double date, std::string body, std::int64_t type = 1,
                       std::optional<std::string> name = std::nullopt) {
    return SmsRecord(std::move(address), std::move(name), std::move(body), date, type);
  }
  static CallRecord call(std::string number, std::optional<std::string> name) {
    CallRecord record;
    record.number = std::move(number);
    record.name = std::move(name);
    return record;
  }

  static void postSms(std::vector<SmsRecord> log) {
    platform::InProcessNotifications::defaultCenter().post(
        "SmsHistoryUpdated", std::any(std::make_shared<const std::vector<SmsRecord>>(std::move(log))));
  }
  static void postCalls(std::vector<CallRecord> log) {
    platform::InProcessNotifications::defaultCenter().post("CallHistoryUpdated", std::any(std::move(log)));
  }

  QListView* conversationList() const { return tab->listPane()->list(); }
  QListView* messageList() const { return tab->thread()->messageList(); }

  // The texts of a list's rows as a screen reader gets them.
  static std::vector<std::string> rowTexts(const QListView* list, int role = Qt::AccessibleTextRole) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      texts.push_back(list->model()->index(row, 0).data(role).toString().toStdString());
    }
    return texts;
  }

  static void clickRow(QListView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  }

  // Key presses carrying each character, as a keyboard of any script sends them.
  static void type(QWidget* field, const QString& text) {
    field->setFocus();
    for (const QChar character : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
      QCoreApplication::sendEvent(field, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
      QCoreApplication::sendEvent(field, &release);
    }
  }

  // Every action the phone receives until nothing comes for a while.
  static std::vector<std::string> actionsReceived(PhoneClient& phone) {
    std::vector<std::string> actions;
    while (const auto message = phone.receive(std::chrono::milliseconds(400))) {
      auto json = boost::json::parse(*message).as_object();
      actions.emplace_back(json["action"].as_string());
    }
    return actions;
  }

  SettingsView* view = nullptr;
  MessagesTab* tab = nullptr;
};
