#include "MessagesFixture.h"

#include "window/tabs/messages/MessageBubbleDelegate.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

class MessageLayoutTest : public MessagesFixture {
 protected:
  static constexpr double start = 1'797'600'000'000.0;

  // 5,000 messages of one thread: short ones, ones that wrap, a few paragraphs, a long unbroken
  // word and a body long enough to be laid out off the main thread; the newest is marked.
  static std::vector<SmsRecord> longThread() {
    std::vector<SmsRecord> log;
    for (int i = 0; i < 5'000; ++i) {
      std::string body = "Short " + std::to_string(i);
      if (i % 4 == 1) body = "A longer message that wraps over more than one line of the bubble, number " + std::to_string(i);
      if (i % 97 == 2) body = "Line one\nLine two\n\nLine four of " + std::to_string(i);
      if (i == 4'990) body = "https://example.com/" + std::string(300, 'a');
      if (i == 4'995) body = std::string(3'000, 'w') + " " + std::string(12'000, 'q') + " tail";
      if (i == 4'999) body = "the newest";
      log.push_back(sms("+44 20 7946 0958", start + i * 60'000, body, i % 2 == 0 ? 1 : 2));
    }
    return log;
  }

  MessageBubbleDelegate* bubbles() const { return static_cast<MessageBubbleDelegate*>(messageList()->itemDelegate()); }
  QScrollBar* scrollBar() const { return messageList()->verticalScrollBar(); }
  QModelIndex row(int i) const { return messageList()->model()->index(i, 0); }
  bool shown(int i) const { return messageList()->viewport()->rect().intersects(messageList()->visualRect(row(i))); }

  void openLongThread() {
    openMessages();
    delegate->settingsWindow()->resize(850, 550);
    postSms(longThread());
    view->setActiveRecipient("+44 20 7946 0958");
    ASSERT_TRUE(processEventsUntil([&] { return tab->thread()->isVisible(); }));
  }
};

TEST_F(MessageLayoutTest, AThreadOf5000OpensAtItsNewestBubbleWithoutMeasuringTheRest) {
  openLongThread();
  ASSERT_TRUE(processEventsUntil([&] { return scrollBar()->value() == scrollBar()->maximum() && shown(4'999); }));
  const QRect newest = messageList()->visualRect(row(4'999));
  EXPECT_LE(newest.bottom(), messageList()->viewport()->rect().bottom());
  EXPECT_EQ(row(4'999).data(MessageListModel::BodyRole).toString(), QStringLiteral("the newest"));
  EXPECT_TRUE(bubbles()->isMeasured(row(4'999)));
  int measured = 0;
  for (int i = 0; i < 5'000; ++i) measured += bubbles()->isMeasured(row(i)) ? 1 : 0;
  EXPECT_LT(measured, 300);
  EXPECT_FALSE(bubbles()->isMeasured(row(2'500)));
}

TEST_F(MessageLayoutTest, RowsMeasuredAsTheyComeIntoViewHaveTheHeightsOfAWholeLayout) {
  openLongThread();
  ASSERT_TRUE(processEventsUntil([&] { return scrollBar()->value() == scrollBar()->maximum(); }));
  // Walk the newest rows upward a page at a time, and a stretch at the oldest end, as a user scrolls.
  std::vector<int> rows;
  for (int i = 4'999; i >= 4'850; --i) rows.push_back(i);
  for (int i = 0; i < 40; ++i) rows.push_back(i);
  for (const int i : rows) {
    messageList()->scrollTo(row(i));
    ASSERT_TRUE(processEventsUntil([&] { return bubbles()->isMeasured(row(i)); })) << "row " << i;
    ASSERT_EQ(messageList()->visualRect(row(i)).height(), bubbles()->wholeSizeHint(row(i)).height()) << "row " << i;
  }
}

TEST_F(MessageLayoutTest, AWordWiderThanTheBubbleWrapsAnywhere) {
  openMessages();
  delegate->settingsWindow()->resize(850, 550);
  const std::string url = "https://example.com/" + std::string(300, 'a');
  postSms({sms("5551234567", start, "Look: " + url), sms("5551234567", start + 1, "Thanks!", 2)});
  view->setActiveRecipient("5551234567");
  ASSERT_TRUE(processEventsUntil([&] { return tab->thread()->isVisible() && bubbles()->isMeasured(row(0)); }));
  const QRect bubble = messageList()->visualRect(row(0));
  const int line = QFontMetrics(messageList()->font()).height();
  // All 326 characters shown: several lines, none wider than the row.
  EXPECT_GT(bubble.height(), 4 * line);
  EXPECT_LE(bubble.width(), messageList()->viewport()->width());
  settleUntil();
  saveScreenshot(*delegate->settingsWindow(), QStringLiteral("bubble with a long URL.png"));

  // Selected, the text wraps as the bubble does.
  clickRow(messageList(), 0);
  auto* text = messageList()->findChild<QPlainTextEdit*>(QStringLiteral("selectableBubbleText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  EXPECT_EQ(text->toPlainText().toStdString(), "Look: " + url);
}

// A body of megabytes: laid out off the main thread, its bubble as tall as a list row may be, showing
// its first lines; selecting it gives the lines in view, never the whole body.
TEST_F(MessageLayoutTest, AMegabyteBodyShowsTheLinesThatFitARow) {
  openMessages();
  delegate->settingsWindow()->resize(850, 550);
  std::string body;
  while (body.size() < 2'000'000) body += "word" + std::to_string(body.size()) + " ";
  body += "the end";
  postSms({sms("5551234567", start, "before"), sms("5551234567", start + 1, body)});
  view->setActiveRecipient("5551234567");
  ASSERT_TRUE(processEventsUntil([&] { return bubbles()->isMeasured(row(1)); }, std::chrono::seconds(30)));
  ASSERT_TRUE(processEventsUntil([&] { return scrollBar()->value() == scrollBar()->maximum(); }));
  const int height = messageList()->visualRect(row(1)).height();
  EXPECT_EQ(height, bubbles()->wholeSizeHint(row(1)).height());
  EXPECT_GT(height, 20'000);
  EXPECT_LT(height, 32'768);
  // The conversation row previews its start, not the whole body.
  EXPECT_LE(conversationList()->model()->index(0, 0).data(ConversationListModel::PreviewRole).toString().size(), 256);

  // Selecting it gives the lines in view, ending with the body's end.
  const QRect bubble = messageList()->visualRect(row(1)).intersected(messageList()->viewport()->rect());
  QTest::mouseClick(messageList()->viewport(), Qt::LeftButton, {}, bubble.center());
  auto* text = messageList()->findChild<QPlainTextEdit*>(QStringLiteral("selectableBubbleText"));
  ASSERT_NE(text, nullptr);
  const QString shown = text->toPlainText();
  EXPECT_GT(shown.size(), 100);
  EXPECT_LT(shown.size(), 20'000);
  EXPECT_TRUE(QString::fromStdString(body).contains(shown));
}

TEST_F(MessageLayoutTest, TheHeaderElidesALongNameAndNamesTheSimPicker) {
  openMessages();
  delegate->settingsWindow()->resize(850, 550);
  store->availableSIMs.set({{1, "Vodafone"}, {2, "O2"}});
  const std::string name(200, 'N');
  postSms({sms("5551234567", start, "hi", 1, "Dr " + name)});
  view->setActiveRecipient("5551234567");
  ASSERT_TRUE(processEventsUntil([&] { return tab->thread()->isVisible(); }));
  QCoreApplication::processEvents();
  QLabel* label = tab->thread()->nameLabel();
  EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
  EXPECT_EQ(tab->thread()->fullName().toStdString(), "Dr " + name);
  EXPECT_LE(label->geometry().right(), tab->thread()->simPicker()->geometry().left());
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  EXPECT_EQ(tab->thread()->simPicker()->accessibleName(), QStringLiteral("SIM"));
}

}  // namespace
