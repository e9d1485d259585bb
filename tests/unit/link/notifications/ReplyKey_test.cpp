#include "link/notifications/NotificationManager.h"
#include "link/notifications/ReplyKey.h"
#include "support/FakeServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

NotifPayload payload(std::string app, std::string title, std::string body, std::optional<std::string> key) {
  NotifPayload p;
  p.id = makeUuid();
  p.app = std::move(app);
  p.title = std::move(title);
  p.body = std::move(body);
  p.key = std::move(key);
  return p;
}

TEST(ReplyKey, PhoneKeyElseAppTitleAndBodyTrimmedOfSpacesAndTabsOnly) {
  struct Case {
    NotifPayload payload;
    std::string key;
  };
  const Case cases[] = {
      {payload("Chat", "Anna", "Hi", "k-1"), "k-1"},
      {payload("Chat", "Anna", "Hi", ""), ""},  // an empty key of the phone is still its key
      {payload("Chat", "Anna", " \t Hi \t ", std::nullopt), "Chat:Anna:Hi"},
      {payload("Chat", "Anna", "\u00a0\u2003Hi\u3000", std::nullopt), "Chat:Anna:Hi"},  // space separators
      {payload("Chat", "Anna", "\nHi\n", std::nullopt), "Chat:Anna:\nHi\n"},            // line breaks stay
      {payload("", "", "", std::nullopt), "::"},
      {payload("a:b", "c", "d", std::nullopt), "a:b:c:d"},
  };
  for (const auto& c : cases) EXPECT_EQ(replyKey(c.payload), c.key) << c.key;
}

// The system notification is posted under the same key that the window replies with.
TEST(ReplyKey, IsTheIdentifierOfThePostedNotification) {
  FakeServices services;
  NotificationManager::resetRecentBodies();
  const NotifPayload withKey = payload("Chat", "Anna", "Hi", "phone-key");
  const NotifPayload withoutKey = payload("Mail", "Ben", "\tSee you ", std::nullopt);
  NotificationManager::post(withKey);
  NotificationManager::post(withoutKey);
  const auto added = services.notifications.added();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].identifier, replyKey(withKey));
  EXPECT_EQ(added[1].identifier, replyKey(withoutKey));
  EXPECT_EQ(added[1].identifier, "Mail:Ben:See you");
}

}  // namespace
