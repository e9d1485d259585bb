#include "link/notifications/ReplyKey.h"

#include "link/UnicodeText.h"

std::string replyKey(const NotifPayload& payload) {
  if (payload.key) return *payload.key;
  return payload.app + ":" + payload.title + ":" + unicode::trimSpacesAndTabs(payload.body);
}
