#include "link/notifications/NotificationManager.h"
#include "support/FakeServices.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kind = FakeUserNotifications::Kind;

NotifPayload payload(const std::string& app, const std::string& title, const std::string& body,
                     std::optional<std::string> key = std::nullopt) {
  NotifPayload p;
  p.id = makeUuid();
  p.app = app;
  p.title = title;
  p.body = body;
  p.key = std::move(key);
  return p;
}

class NotificationManagerTest : public ::testing::Test {
 protected:
  NotificationManagerTest() { NotificationManager::resetRecentBodies(); }

  // The calls as "add:id", "removeDelivered:id", "removePending:id".
  std::vector<std::string> calls() const {
    std::vector<std::string> result;
    for (const auto& call : services.notifications.calls()) {
      const char* kind = call.kind == Kind::add ? "add:" : call.kind == Kind::removeDelivered ? "removeDelivered:"
                                                                                              : "removePending:";
      result.push_back(kind + call.identifier);
    }
    return result;
  }

  FakeServices services;
};

TEST_F(NotificationManagerTest, ContentAndFallbackIdentifier) {
  NotificationManager::post(payload("Chat", "Anna", "  Hi \t"));
  const auto added = services.notifications.added();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].identifier, "Chat:Anna:Hi");
  EXPECT_EQ(added[0].content.title, "Chat");
  EXPECT_EQ(added[0].content.subtitle, "Anna");
  EXPECT_EQ(added[0].content.body, "  Hi \t");
  EXPECT_TRUE(added[0].content.playsSound);
  EXPECT_EQ(added[0].content.threadIdentifier, "Chat");
  EXPECT_EQ(added[0].content.categoryIdentifier, "REPLY_CATEGORY");
  EXPECT_TRUE(added[0].hadCompletion);
}

TEST_F(NotificationManagerTest, TitleFallsBackForUnknownOrEmptyApps) {
  struct Case {
    std::string app, title, expectedTitle;
  };
  for (const auto& c : std::vector<Case>{{"Unknown", "", "Tessaro"}, {"", "", "Tessaro"}, {"Unknown", "Bob", "Bob"},
                                         {"", "Bob", "Bob"}, {"unknown", "", "unknown"}}) {
    services.notifications.clear();
    NotificationManager::resetRecentBodies();
    NotificationManager::post(payload(c.app, c.title, "body"));
    const auto added = services.notifications.added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].content.title, c.expectedTitle) << c.app << "/" << c.title;
    EXPECT_EQ(added[0].content.subtitle, c.app == "unknown" ? c.title : "") << c.app << "/" << c.title;
    EXPECT_EQ(added[0].content.threadIdentifier, c.app);
  }
}

TEST_F(NotificationManagerTest, KeyIsUsedExactlyEvenWhenEmpty) {
  NotificationManager::post(payload("Chat", "Anna", "one", "0|com.chat|7"));
  NotificationManager::post(payload("Chat", "Anna", "two", ""));
  NotificationManager::post(payload("Chat", "Anna", "three", "0|com.chat|7"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"add:0|com.chat|7", "add:", "add:0|com.chat|7"}));
}

TEST_F(NotificationManagerTest, RepeatWithinTheWindowReplacesTheEarlierNotice) {
  NotificationManager::post(payload("Chat", "Anna", "Hi"));
  services.clock.advance(1);
  NotificationManager::post(payload("Mail", "Anna", " Hi\t"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"add:Chat:Anna:Hi", "removeDelivered:Chat:Anna:Hi",
                                               "removePending:Chat:Anna:Hi", "add:Mail:Anna:Hi"}));
}

TEST_F(NotificationManagerTest, PhoneLikeRepeatIsDroppedAndDoesNotRefreshTheRecordedTime) {
  NotificationManager::post(payload("Chat", "Anna", "Hi"));
  for (int second = 1; second <= 2; ++second) {
    services.clock.advance(1);
    NotificationManager::post(payload("Chat", "+44 20 7946 0958", "Hi"));
  }
  EXPECT_EQ(calls(), std::vector<std::string>{"add:Chat:Anna:Hi"});
  // Three seconds after the recorded post, not after the last repeat: shown beside the first.
  services.clock.advance(1);
  NotificationManager::post(payload("Chat", "+44 20 7946 0958", "Hi"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"add:Chat:Anna:Hi", "add:Chat:+44 20 7946 0958:Hi"}));
  // That one was recorded: another repeat a second later is dropped again.
  services.clock.advance(1);
  NotificationManager::post(payload("Chat", "+1", "Hi"));
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(NotificationManagerTest, WindowBoundaries) {
  struct Case {
    double later;
    bool removesEarlier;
  };
  for (const auto& c : std::vector<Case>{{2.999, true}, {3.0, false}, {3.001, false}, {-5, true}, {0, true}}) {
    services.notifications.clear();
    NotificationManager::resetRecentBodies();
    services.clock.set(1'700'000'000);
    NotificationManager::post(payload("Chat", "Anna", "Hi"));
    services.clock.advance(c.later);
    NotificationManager::post(payload("Chat", "Ben", "Hi"));
    const auto all = calls();
    EXPECT_EQ(all.size(), c.removesEarlier ? 4u : 2u) << c.later;
    EXPECT_EQ(all.back(), "add:Chat:Ben:Hi") << c.later;
  }
}

TEST_F(NotificationManagerTest, BodiesDifferingInTrailingLineFeedAreDifferent) {
  NotificationManager::post(payload("Chat", "Anna", "Hi"));
  NotificationManager::post(payload("Chat", "Anna", "Hi\n"));
  NotificationManager::post(payload("Chat", "Anna", "\u00a0Hi\u3000"));  // no-break and ideographic spaces: Zs
  EXPECT_EQ(calls(), (std::vector<std::string>{"add:Chat:Anna:Hi", "add:Chat:Anna:Hi\n",
                                               "removeDelivered:Chat:Anna:Hi", "removePending:Chat:Anna:Hi",
                                               "add:Chat:Anna:Hi"}));
}

TEST_F(NotificationManagerTest, EmptyAndBlankBodiesShareOneKeyAcrossApps) {
  NotificationManager::post(payload("Chat", "Anna", ""));
  NotificationManager::post(payload("Mail", "Ben", " \t "));
  EXPECT_EQ(calls(), (std::vector<std::string>{"add:Chat:Anna:", "removeDelivered:Chat:Anna:",
                                               "removePending:Chat:Anna:", "add:Mail:Ben:"}));
}

TEST_F(NotificationManagerTest, EntriesOlderThanThirtySecondsArePrunedAtTheNextPost) {
  NotificationManager::post(payload("Chat", "Anna", "old"));
  services.clock.advance(30);
  NotificationManager::post(payload("Chat", "Anna", "new"));
  // "old" was pruned: even with the clock set back inside its window, no removal happens.
  services.clock.advance(-29);
  NotificationManager::post(payload("Chat", "Ben", "old"));
  EXPECT_EQ(calls(), (std::vector<std::string>{"add:Chat:Anna:old", "add:Chat:Anna:new", "add:Chat:Ben:old"}));
}

TEST_F(NotificationManagerTest, FailedAddIsLoggedAndStillRecorded) {
  LogCapture log;
  services.notifications.failAddsWith = std::string("no server");
  NotificationManager::post(payload("Chat", "Anna", "Hi"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"[Notifications] Post error: no server"});
  services.notifications.failAddsWith.reset();
  NotificationManager::post(payload("Chat", "Ben", "Hi"));
  EXPECT_EQ(calls().size(), 4u);
}

TEST_F(NotificationManagerTest, PostSimpleShowsEachCallSeparately) {
  NotificationManager::postSimple("Low battery", "10%");
  NotificationManager::postSimple("Low battery", "10%");
  const auto added = services.notifications.added();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_NE(added[0].identifier, added[1].identifier);
  EXPECT_EQ(added[0].identifier.size(), 36u);
  EXPECT_EQ(added[0].content.title, "Low battery");
  EXPECT_EQ(added[0].content.body, "10%");
  EXPECT_TRUE(added[0].content.playsSound);
  EXPECT_EQ(added[0].content.subtitle, "");
  EXPECT_EQ(added[0].content.threadIdentifier, "");
  EXPECT_EQ(added[0].content.categoryIdentifier, "");
  EXPECT_FALSE(added[0].hadCompletion);
}

TEST_F(NotificationManagerTest, FileProgressTexts) {
  struct Case {
    double progress;
    std::string title, body;
    bool sound;
  };
  for (const auto& c : std::vector<Case>{{0, "Receiving File...", "photo.jpg (0%)", false},
                                         {0.999, "Receiving File...", "photo.jpg (99%)", false},
                                         {1.0, "File Received", "photo.jpg (100%)", true},
                                         {1.5, "File Received", "photo.jpg (150%)", true},
                                         {-0.015, "Receiving File...", "photo.jpg (-1%)", false}}) {
    services.notifications.clear();
    NotificationManager::postFileProgress("photo.jpg", c.progress, "T-1");
    const auto added = services.notifications.added();
    ASSERT_EQ(added.size(), 1u) << c.progress;
    EXPECT_EQ(added[0].identifier, "T-1");
    EXPECT_EQ(added[0].content.title, c.title);
    EXPECT_EQ(added[0].content.body, c.body);
    EXPECT_EQ(added[0].content.playsSound, c.sound);
    EXPECT_FALSE(added[0].hadCompletion);
  }
  services.notifications.clear();
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e17, -1e17}) {
    NotificationManager::postFileProgress("photo.jpg", bad, "T-1");
  }
  EXPECT_TRUE(services.notifications.added().empty());
}

TEST(LooksLikePhoneNumber, Table) {
  struct Case {
    std::string text;
    bool expected;
  };
  const std::vector<Case> cases{
      {"", false},
      {"+", true},
      {"+44", true},
      {"+Anna", true},
      {"123456", false},
      {"1234567", true},
      {"1234 5678", true},
      {"123-456-7890", true},
      {"(123) 456-7890", false},
      {"Anna Smith", false},
      {"\u0661\u0662\u0663\u0664\u0665\u0666\u0667", true},          // Arabic-Indic digits
      {"\u0967\u0968\u0969\u096a\u096b\u096c\u096d", true},          // Devanagari digits
      {"\u00bd\u00bd\u00bd\u00bd\u00bd\u00bd\u00bd", true},          // fractions have a numeric value
      {"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03", true},          // CJK numerals: numeric type Numeric
      {"1\u03052\u03053\u03054\u03055\u03056\u03057\u0305", true},   // a combining mark joins its digit
      {"1\u20e32\u20e33\u20e3", false},                              // three clusters only
      {"1\u20e32\u20e33\u20e34\u20e35\u20e36\u20e37\u20e3", true},   // keycap sequences: seven clusters
      {"12345\U0001F600\U0001F600", false},                          // 5 of 7
      {"1234567\r\n", true},                                         // CR LF is one character: 7 of 8
      {"123456\r\n", true},                                          // 6 of 7, not 6 of 8
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467123456", true},     // one family emoji cluster: 6 of 7
  };
  for (const auto& c : cases) EXPECT_EQ(NotificationManager::looksLikePhoneNumber(c.text), c.expected) << c.text;
}

}  // namespace
