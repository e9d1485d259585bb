#include "MessagesFixture.h"

#include <QScrollBar>

namespace {

class MessagesScreenshots : public MessagesFixture {
 protected:
  void SetUp() override {
    MessagesFixture::SetUp();
    clock.set(now);
  }

  void save(const QString& name) {
    QCoreApplication::processEvents();
    saveScreenshot(*delegate->settingsWindow(), name);
  }

  static constexpr double now = 1'797'639'000;  // 2026-12-19 00:10 UTC
};

TEST_F(MessagesScreenshots, NoPhoneConversationsAndALongThread) {
  openMessages();
  save(QStringLiteral("messages-no-phone.png"));

  postCalls({call("+1 555 000 1111", "Ann Lee"), call("+44 20 7946 0958", "Oliver Smith")});
  std::vector<SmsRecord> log{
      sms("+1 (555) 000-1111", (now - 300) * 1000, "On my way, see you at the station in ten minutes"),
      sms("BANK", (now - 7200) * 1000, "Your code is 482913. Do not share it with anyone.", 1, ""),
      sms("+49 30 1234567", (now - 86'400) * 1000, "Danke!", 1, "Jürgen Groß"),
      sms("5557654321", (now - 3 * 86'400) * 1000, "<b>not bold</b> & plain"),
  };
  for (int i = 0; i < 40; ++i) {
    const bool mine = i % 3 == 1;
    log.push_back(sms("+44 20 7946 0958", (now - 4000 + i * 60) * 1000,
                      i % 5 == 0 ? "This is a longer message to show how a bubble wraps its text over several lines "
                                   "when it is wider than the pane allows (" + std::to_string(i) + ")"
                                 : (mine ? "Sounds good " : "Message ") + std::to_string(i),
                      mine ? 2 : 1));
  }
  postSms(log);
  save(QStringLiteral("messages-conversations.png"));

  store->availableSIMs.set({{1, "Vodafone"}, {2, "O2"}});
  view->setSelectedSimSlot(1);
  clickRow(conversationList(), 1);  // Oliver Smith, the long thread
  view->setChatText("Half a reply");
  ASSERT_TRUE(processEventsUntil([&] {
    const QScrollBar* bar = messageList()->verticalScrollBar();
    return bar->maximum() > 0 && bar->value() == bar->maximum();
  }));
  save(QStringLiteral("messages-thread.png"));

  view->setContactQuery("+49");
  view->setActiveRecipient("BANK");
  store->availableSIMs.set({});
  save(QStringLiteral("messages-search-and-no-sim.png"));
}

}  // namespace
