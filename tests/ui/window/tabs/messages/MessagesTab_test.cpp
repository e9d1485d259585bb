#include "MessagesFixture.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

class MessagesTabTest : public MessagesFixture {};

TEST_F(MessagesTabTest, EmptyStateToFieldAndTheNewMessageRow) {
  openMessages();
  ConversationListPane* pane = tab->listPane();
  EXPECT_TRUE(pane->showsEmptyState());
  EXPECT_FALSE(pane->clearButton()->isVisible());
  EXPECT_FALSE(tab->showsThread());

  struct Case {
    QString typed;
    bool newMessageRow;
  };
  const std::vector<Case> cases{
      {QStringLiteral("1"), true},  {QStringLiteral("12-34"), false}, {QStringLiteral("(12) 34"), false},
      {QStringLiteral("12 34"), false}, {QStringLiteral("+"), false}, {QStringLiteral("+4"), true},
      {QStringLiteral("abc"), false}, {QStringLiteral("\u0661\u0662\u0663"), true},
  };
  for (const auto& c : cases) {
    pane->toField()->clear();
    view->setContactQuery({});
    type(pane->toField(), c.typed);
    EXPECT_EQ(view->contactQuery(), c.typed.toStdString());
    // Any character replaces the empty state by the list, which may be empty.
    EXPECT_FALSE(pane->showsEmptyState()) << c.typed.toStdString();
    EXPECT_TRUE(pane->clearButton()->isVisible());
    EXPECT_EQ(conversationList()->model()->rowCount(), c.newMessageRow ? 1 : 0) << c.typed.toStdString();
  }

  // " 123 ": the row shows the query with its spaces, opens that exact text and empties the field.
  view->setContactQuery({});
  type(pane->toField(), QStringLiteral(" 123 "));
  ASSERT_EQ(rowTexts(conversationList()), (std::vector<std::string>{"New message to  123 "}));
  clickRow(conversationList(), 0);
  EXPECT_EQ(view->activeRecipient(), " 123 ");
  EXPECT_EQ(view->contactQuery(), "");
  EXPECT_TRUE(pane->toField()->text().isEmpty());
  EXPECT_FALSE(view->looksNumeric());
  EXPECT_FALSE(pane->clearButton()->isVisible());
  EXPECT_TRUE(pane->showsEmptyState());
  EXPECT_TRUE(tab->showsThread());

  // The clear button empties the query.
  type(pane->toField(), QStringLiteral("x"));
  QTest::mouseClick(pane->clearButton(), Qt::LeftButton);
  EXPECT_EQ(view->contactQuery(), "");
  EXPECT_FALSE(pane->clearButton()->isVisible());
}

TEST_F(MessagesTabTest, RowsOpenTheirThreadAndOnlyTheOpenRowIsHighlighted) {
  constexpr double now = 1'797'639'000;  // 2026-12-19 00:10 UTC
  clock.set(now);
  openMessages();
  postCalls({call("5550001111", "Ann Lee")});
  postSms({
      sms("+1 (555) 123-4567", (now - 3 * 86'400) * 1000, "older"),
      sms("BANK", (now + 60) * 1000, "Your code", 1, ""),
      sms("555-000-1111", (now - 20 * 60) * 1000, "see you"),
      sms("5551234567", (now + 120) * 1000, "newest of two"),
  });
  EXPECT_FALSE(tab->listPane()->showsEmptyState());
  const auto texts = rowTexts(conversationList());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "BANK, 00:11, Your code");
  EXPECT_EQ(texts[2], "Ann Lee, Yesterday, see you");
  EXPECT_EQ(rowTexts(conversationList(), ConversationListModel::InitialsRole),
            (std::vector<std::string>{"5", "B", "AL"}));

  const auto highlighted = [&] { return rowTexts(conversationList(), ConversationListModel::HighlightedRole); };
  clickRow(conversationList(), 2);
  EXPECT_EQ(view->activeRecipient(), "555-000-1111");
  EXPECT_EQ(highlighted(), (std::vector<std::string>{"false", "false", "true"}));
  EXPECT_EQ(tab->thread()->nameLabel()->text(), QStringLiteral("Ann Lee"));
  EXPECT_EQ(tab->thread()->addressLabel()->text(), QStringLiteral("555-000-1111"));
  EXPECT_FALSE(tab->thread()->addressLabel()->isHidden());

  // Another row moves the highlight; the search text stays.
  view->setContactQuery("5");
  ASSERT_EQ(conversationList()->model()->rowCount(), 3);  // "5" counts as a number: the new-message row first
  clickRow(conversationList(), 1);
  EXPECT_EQ(view->activeRecipient(), "5551234567");
  EXPECT_EQ(view->contactQuery(), "5");
  EXPECT_EQ(tab->thread()->nameLabel()->text(), QStringLiteral("5551234567"));
  EXPECT_TRUE(tab->thread()->addressLabel()->isHidden());  // one line when the name is the address
  EXPECT_EQ(rowTexts(messageList(), MessageListModel::BodyRole), (std::vector<std::string>{"older", "newest of two"}));

  // A number typed without its prefix opens the same messages but highlights no row.
  view->setContactQuery({});
  view->setActiveRecipient("555 123 4567");
  EXPECT_EQ(highlighted(), (std::vector<std::string>{"false", "false", "false"}));
  EXPECT_EQ(messageList()->model()->rowCount(), 2);

  // A search that matches nothing shows an empty list, not the empty state.
  view->setContactQuery("nothing like it");
  EXPECT_EQ(conversationList()->model()->rowCount(), 0);
  EXPECT_FALSE(tab->listPane()->showsEmptyState());
}

TEST_F(MessagesTabTest, TheKeyboardOpensTheCurrentRowAsAClickDoesAndTheRowIsMarked) {
  openMessages();
  postSms({sms("111", 3000, "third"), sms("222", 2000, "second"), sms("333", 1000, "first")});
  QListView* list = conversationList();
  delegate->settingsWindow()->activateWindow();
  list->setFocus();
  ASSERT_TRUE(processEventsUntil([&] { return list->hasFocus(); }));
  list->setCurrentIndex(list->model()->index(0, 0));

  struct Case {
    Qt::Key move;
    Qt::Key open;
    std::string recipient;
  };
  for (const Case& c : std::vector<Case>{{Qt::Key_Down, Qt::Key_Return, "222"},
                                         {Qt::Key_Down, Qt::Key_Space, "333"},
                                         {Qt::Key_Up, Qt::Key_Enter, "222"}}) {
    QTest::keyClick(list, c.move);
    QTest::keyClick(list, c.open);
    EXPECT_EQ(view->activeRecipient(), c.recipient);
  }

  // The current row looks different while the list has the focus.
  const QRect current = list->visualRect(list->currentIndex());
  settleUntil();
  const QImage focused = list->viewport()->grab(current).toImage();
  tab->listPane()->toField()->setFocus();
  ASSERT_TRUE(processEventsUntil([&] { return !list->hasFocus(); }));
  settleUntil();
  EXPECT_NE(list->viewport()->grab(current).toImage(), focused);

  // The new-message row opens the typed number and empties the field, as a click does.
  type(tab->listPane()->toField(), QStringLiteral("+44 20"));
  list->setFocus();
  list->setCurrentIndex(list->model()->index(0, 0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(view->activeRecipient(), "+44 20");
  EXPECT_EQ(view->contactQuery(), "");
}

TEST_F(MessagesTabTest, HistoriesFromNotificationsReplaceTheLogsWhole) {
  openMessages();
  postSms({sms("1", 1000, "a"), sms("2", 2000, "b")});
  EXPECT_EQ(view->phoneSmsLog().size(), 2u);
  postCalls({call("1", "One")});
  EXPECT_EQ(view->contactName("1", std::nullopt), "One");
  // Objects of another type change nothing.
  auto& center = platform::InProcessNotifications::defaultCenter();
  center.post("SmsHistoryUpdated", std::any(std::string("not a list")));
  center.post("SmsHistoryUpdated");
  center.post("CallHistoryUpdated", std::any(std::vector<SmsRecord>{}));
  EXPECT_EQ(view->phoneSmsLog().size(), 2u);
  EXPECT_EQ(view->phoneCallLog().size(), 1u);
  // An empty list empties the log, the local echo with it.
  view->setActiveRecipient("1");
  view->setChatText("echo");
  view->sendChatMessage();
  EXPECT_EQ(view->phoneSmsLog().size(), 3u);
  postSms({});
  EXPECT_TRUE(view->phoneSmsLog().empty());
  EXPECT_TRUE(tab->listPane()->showsEmptyState());
  EXPECT_EQ(messageList()->model()->rowCount(), 0);
  EXPECT_TRUE(tab->thread()->emptyThreadLabel()->isVisible());
}

TEST_F(MessagesTabTest, OpeningOnTheTabRequestsBothHistoriesTwiceAndTheRefreshButtonOnce) {
  buildStatusMenu();
  const auto port = listen();
  PhoneClient phone;
  connectGreeted(phone, port);
  openMessages();
  auto actions = actionsReceived(phone);
  std::sort(actions.begin(), actions.end());
  EXPECT_EQ(actions, (std::vector<std::string>{"get_call_history", "get_call_history", "get_sms_history",
                                               "get_sms_history"}));
  QTest::mouseClick(tab->listPane()->refreshButton(), Qt::LeftButton);
  EXPECT_EQ(actionsReceived(phone), (std::vector<std::string>{"get_sms_history"}));
  // Switching away and back is a new appearance of the tab only.
  view->setSelectedTab(SettingsView::settings);
  view->setSelectedTab(SettingsView::sms);
  EXPECT_EQ(actionsReceived(phone), (std::vector<std::string>{"get_sms_history", "get_call_history"}));
}

TEST_F(MessagesTabTest, ANewSimListWhileTheTabIsShownSelectsItsFirstSlot) {
  store->availableSIMs.set({{7, "Present"}});
  openMessages();
  EXPECT_EQ(view->selectedSimSlot(), 0);  // the list present on appearance is no change
  store->availableSIMs.set({{1, "One"}, {2, "Two"}});
  EXPECT_EQ(view->selectedSimSlot(), 1);
  view->setSelectedSimSlot(2);
  store->availableSIMs.set({{1, "One"}, {2, "Two"}});  // unchanged: no reaction
  EXPECT_EQ(view->selectedSimSlot(), 2);
  store->availableSIMs.set({});
  EXPECT_EQ(view->selectedSimSlot(), 2);

  view->setSelectedTab(SettingsView::call);
  store->availableSIMs.set({{5, "Five"}});
  view->setSelectedTab(SettingsView::sms);
  EXPECT_EQ(view->selectedSimSlot(), 2);
}

}  // namespace
