#include "MessagesFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

namespace {

class MessageThreadTest : public MessagesFixture {
 protected:
  std::vector<SmsRecord> longThread(int count, const std::string& address = "+44 20 7946 0958") {
    std::vector<SmsRecord> log;
    for (int i = 0; i < count; ++i) {
      log.push_back(sms(address, 1'797'600'000'000.0 + i * 60'000,
                        i % 3 == 0 ? "A longer message that wraps over more than one line of the bubble when the pane is narrow, number " +
                                         std::to_string(i)
                                   : "Short " + std::to_string(i),
                        i % 2 == 0 ? 1 : 2));
    }
    return log;
  }

  QScrollBar* scrollBar() const { return messageList()->verticalScrollBar(); }
  bool atBottom() const { return scrollBar()->maximum() > 0 && scrollBar()->value() == scrollBar()->maximum(); }
};

TEST_F(MessageThreadTest, SendingGoesToThePhoneWithTheChosenSimAndEchoesAtTheBottom) {
  constexpr double now = 1'797'639'000;
  clock.set(now);
  buildStatusMenu();
  const auto port = listen();
  PhoneClient phone;
  connectGreeted(phone, port);
  openMessages();
  store->availableSIMs.set({{1, "Carrier A"}, {2, "Carrier B"}});
  view->setActiveRecipient("+44 (20) 7946-0958");
  MessageThreadView* thread = tab->thread();
  ASSERT_TRUE(processEventsUntil([&] { return thread->isVisible(); }));
  EXPECT_TRUE(thread->noSimLabel()->isHidden());
  ASSERT_FALSE(thread->simPicker()->isHidden());
  ASSERT_EQ(thread->simPicker()->count(), 2);
  EXPECT_EQ(thread->simPicker()->itemText(0), QStringLiteral("Carrier A"));
  EXPECT_EQ(thread->simPicker()->itemText(1), QStringLiteral("Carrier B"));
  EXPECT_TRUE(thread->emptyThreadLabel()->isVisible());  // "New Conversation"
  thread->simPicker()->activated(1);
  EXPECT_EQ(view->selectedSimSlot(), 2);

  // Empty text: disabled, Return does nothing. One space: enabled and sent.
  EXPECT_FALSE(thread->sendButton()->isEnabled());
  QTest::keyClick(thread->composeField(), Qt::Key_Return);
  type(thread->composeField(), QStringLiteral("See you <b>soon</b>"));
  EXPECT_EQ(view->chatText(), "See you <b>soon</b>");
  EXPECT_TRUE(thread->sendButton()->isEnabled());
  QTest::keyClick(thread->composeField(), Qt::Key_Return);

  const auto sent = nextOf(phone, "send_sms", 50);
  EXPECT_EQ(sent.at("number").as_string(), "+442079460958");
  EXPECT_EQ(sent.at("body").as_string(), "See you <b>soon</b>");
  EXPECT_EQ(sent.at("simSlot").as_int64(), 2);
  ASSERT_EQ(view->phoneSmsLog().size(), 1u);
  const SmsRecord& echo = view->phoneSmsLog().back();
  EXPECT_EQ(echo.address, "+44 (20) 7946-0958");
  EXPECT_FALSE(echo.name.has_value());
  EXPECT_EQ(echo.type, 2);
  EXPECT_DOUBLE_EQ(echo.date, now * 1000);
  EXPECT_TRUE(thread->composeField()->text().isEmpty());
  EXPECT_FALSE(thread->sendButton()->isEnabled());
  EXPECT_FALSE(thread->emptyThreadLabel()->isVisible());
  ASSERT_EQ(messageList()->model()->rowCount(), 1);
  const QModelIndex bubble = messageList()->model()->index(0, 0);
  EXPECT_TRUE(bubble.data(MessageListModel::SentRole).toBool());
  EXPECT_EQ(bubble.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Sent, See you <b>soon</b>, 00:10"));

  // A single space is a message; the send button sends it like Return.
  view->setSelectedSimSlot(1);
  type(thread->composeField(), QStringLiteral(" "));
  QTest::mouseClick(thread->sendButton(), Qt::LeftButton);
  const auto space = nextOf(phone, "send_sms", 50);
  EXPECT_EQ(space.at("body").as_string(), " ");
  EXPECT_EQ(space.at("simSlot").as_int64(), 1);
  EXPECT_EQ(messageList()->model()->rowCount(), 2);
}

TEST_F(MessageThreadTest, ARecipientWithoutDigitsCannotBeSentTo) {
  buildStatusMenu();
  const auto port = listen();
  PhoneClient phone;
  connectGreeted(phone, port);
  openMessages();
  actionsReceived(phone);
  postSms({sms("BANK", 1000, "Your code is 1234")});
  clickRow(conversationList(), 0);
  MessageThreadView* thread = tab->thread();
  ASSERT_TRUE(processEventsUntil([&] { return thread->isVisible(); }));
  EXPECT_FALSE(thread->noSimLabel()->isHidden());  // "No SIM connected"
  EXPECT_TRUE(thread->simPicker()->isHidden());
  type(thread->composeField(), QStringLiteral("STOP"));
  EXPECT_FALSE(thread->sendButton()->isEnabled());
  QTest::keyClick(thread->composeField(), Qt::Key_Return);
  view->sendChatMessage();
  EXPECT_EQ(view->chatText(), "STOP");
  EXPECT_EQ(view->phoneSmsLog().size(), 1u);
  EXPECT_TRUE(actionsReceived(phone).empty());

  // The compose text belongs to the window, not the thread: it goes to the next thread opened.
  view->setActiveRecipient("5551234567");
  EXPECT_EQ(thread->composeField()->text(), QStringLiteral("STOP"));
  EXPECT_TRUE(thread->sendButton()->isEnabled());
  QTest::keyClick(thread->composeField(), Qt::Key_Return);
  const auto sent = nextOf(phone, "send_sms", 50);
  EXPECT_EQ(sent.at("number").as_string(), "5551234567");
  EXPECT_EQ(sent.at("simSlot").as_int64(), 0);  // no SIM reported: the current slot
}

TEST_F(MessageThreadTest, ScrollRules) {
  openMessages();
  delegate->settingsWindow()->resize(850, 550);
  postSms(longThread(200));
  view->setActiveRecipient("+44 20 7946 0958");
  ASSERT_TRUE(processEventsUntil([&] { return tab->thread()->isVisible(); }));
  // First show: at the newest message at once.
  ASSERT_TRUE(processEventsUntil([&] { return atBottom(); }));

  // A new history of the same count keeps the position.
  scrollBar()->setValue(scrollBar()->maximum() / 3);
  const int kept = scrollBar()->value();
  auto same = longThread(200);
  same.back().body = "edited";
  postSms(same);
  QCoreApplication::processEvents();
  EXPECT_EQ(scrollBar()->value(), kept);
  EXPECT_EQ(messageList()->model()->index(199, 0).data(MessageListModel::BodyRole).toString(), QStringLiteral("edited"));

  // A different count scrolls, animated, to the newest.
  postSms(longThread(201));
  EXPECT_LT(scrollBar()->value(), scrollBar()->maximum());  // not in one jump
  EXPECT_TRUE(processEventsUntil([&] { return atBottom(); }));

  // Shown again after another tab: at the newest at once.
  scrollBar()->setValue(0);
  view->setSelectedTab(SettingsView::info);
  view->setSelectedTab(SettingsView::sms);
  EXPECT_TRUE(atBottom());

  // Another thread of the same count: no scroll; of another count: to its newest.
  postSms([&] {
    auto log = longThread(201);
    auto other = longThread(201, "777");
    log.insert(log.end(), other.begin(), other.end());
    auto third = longThread(50, "888");
    log.insert(log.end(), third.begin(), third.end());
    return log;
  }());
  ASSERT_TRUE(processEventsUntil([&] { return atBottom(); }));
  scrollBar()->setValue(100);
  view->setActiveRecipient("777");
  QCoreApplication::processEvents();
  // Rows measured above the view as they come near may move the position by a few pixels, so that
  // the rows in view stay in place: never a scroll.
  EXPECT_NEAR(scrollBar()->value(), 100, 12);
  view->setActiveRecipient("888");
  EXPECT_TRUE(processEventsUntil([&] { return atBottom(); }));
}

TEST_F(MessageThreadTest, ABubbleOpensSelectableTextWhenClicked) {
  openMessages();
  postSms({sms("5551234567", 1000, "Copy <i>this</i> code: 4711"), sms("5551234567", 2000, "Sent one", 2)});
  view->setActiveRecipient("5551234567");
  ASSERT_TRUE(processEventsUntil([&] { return tab->thread()->isVisible(); }));
  clickRow(messageList(), 0);
  auto* text = messageList()->findChild<QPlainTextEdit*>(QStringLiteral("selectableBubbleText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText(), QStringLiteral("Copy <i>this</i> code: 4711"));
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_TRUE(messageList()->visualRect(messageList()->model()->index(0, 0)).contains(text->geometry()));
}

}  // namespace

TEST_F(MessageThreadTest, AHistoryIsSharedAsPostedAndAnAppendNeverChangesThePostersLog) {
  openMessages();
  const auto posted = std::make_shared<const std::vector<SmsRecord>>(
      std::vector<SmsRecord>{sms("5551234567", 1000, "first"), sms("+1 555 123 4567", 2000, "second", 2), sms("BANK", 1500, "code")});
  auto& center = platform::InProcessNotifications::defaultCenter();
  center.post("SmsHistoryUpdated", std::any(posted));
  // Both hooks hold the posted log itself; posting it again keeps the grouping made from it.
  EXPECT_EQ(&view->phoneSmsLog(), posted.get());
  const Conversation* grouped = view->conversations().data();
  center.post("SmsHistoryUpdated", std::any(posted));
  EXPECT_EQ(view->conversations().data(), grouped);

  view->setActiveRecipient("5551234567");
  ASSERT_EQ(view->activeMessages().size(), 2u);
  view->appendToPhoneSmsLog(sms("555-123-4567", 3000, "third", 2));
  EXPECT_EQ(posted->size(), 3u);
  ASSERT_EQ(view->phoneSmsLog().size(), 4u);
  // The grouping reads the log's copy: the thread moved on, and the other thread's message is intact.
  ASSERT_EQ(view->conversations().size(), 2u);
  const Conversation& thread = view->conversations().front();
  EXPECT_EQ(thread.log, &view->phoneSmsLog());
  ASSERT_EQ(thread.messageCount(), 3u);
  EXPECT_EQ(thread.lastMessage()->body, "third");
  EXPECT_EQ(view->conversations().back().lastMessage()->body, "code");
  EXPECT_EQ(view->activeMessages().back().body, "third");
  EXPECT_EQ(messageList()->model()->rowCount(), 3);

  // A second append needs no copy: the log is the view's own now.
  const std::vector<SmsRecord>* own = &view->phoneSmsLog();
  view->appendToPhoneSmsLog(sms("BANK", 4000, "again"));
  EXPECT_EQ(&view->phoneSmsLog(), own);
  EXPECT_EQ(view->conversations().front().lastMessage()->body, "again");
}
