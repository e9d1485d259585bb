#include "window/SettingsView.h"

#include "link/UnicodeText.h"
#include "link/WebSocketServer.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "window/conversation/AddressKey.h"
#include "window/conversation/AvatarInitials.h"
#include "window/conversation/ConversationGrouping.h"
#include "window/conversation/DateTexts.h"
#include "window/conversation/RecipientNumber.h"

#include <chrono>

const std::vector<Conversation>& SettingsView::conversations() const {
  if (!conversations_) {
    conversations_ = groupConversations(*phoneSmsLog_);
    // The search's fold starts now, on its worker, so that it is ready by the first keystroke.
    search_.emplace(*conversations_);
  }
  return *conversations_;
}

const std::vector<const Conversation*>& SettingsView::filteredConversations() const {
  if (!filteredConversations_) {
    const std::vector<Conversation>& all = conversations();
    if (unicode::trimSpacesAndTabs(contactQuery_).empty()) {
      // No search: the folded texts are not needed.
      filteredConversations_.emplace();
      filteredConversations_->reserve(all.size());
      for (const Conversation& conversation : all) filteredConversations_->push_back(&conversation);
    } else {
      if (!search_) search_.emplace(all);
      filteredConversations_ = search_->matches(all, contactQuery_, contactNames());
    }
  }
  return *filteredConversations_;
}

const std::vector<SmsRecord>& SettingsView::activeMessages() const {
  if (!activeMessages_) {
    activeMessages_.emplace();
    if (activeRecipient_) {
      // The conversation of the same key holds exactly these messages, already sorted.
      const std::string key = normalizeAddress(*activeRecipient_);
      for (const Conversation& conversation : conversations()) {
        if (conversation.id == key) *activeMessages_ = conversation.messages();
      }
    }
  }
  return *activeMessages_;
}

const ContactNames& SettingsView::contactNames() const {
  if (!contactNames_) contactNames_.emplace(phoneCallLog_);
  return *contactNames_;
}

std::string SettingsView::contactName(const std::string& address,
                                      const std::optional<std::string>& providedName) const {
  return contactNames().name(address, providedName);
}

std::string SettingsView::avatarInitials(const std::string& address) const {
  return ::avatarInitials(contactName(address, std::nullopt));
}

std::string SettingsView::formatDate(double millisecondsSince1970) {
  const auto* formats = platform::services().formats;
  return formats != nullptr ? ::formatDate(millisecondsSince1970, *formats) : std::string();
}

std::string SettingsView::formatRelativeDate(double millisecondsSince1970) {
  const auto& services = platform::services();
  if (services.formats == nullptr || services.clock == nullptr) return {};
  return ::formatRelativeDate(millisecondsSince1970, *services.formats, *services.clock);
}

bool SettingsView::canSendChatMessage() const {
  return activeRecipient_ && !chatText_.empty() && !smsNumber(*activeRecipient_).empty();
}

void SettingsView::sendChatMessage() {
  if (!canSendChatMessage()) return;
  server().sendSms(smsNumber(*activeRecipient_), chatText_, selectedSimSlot_);
  const auto* clock = platform::services().clock;
  const auto now = clock != nullptr ? clock->now() : std::chrono::system_clock::now();
  appendToPhoneSmsLog(SmsRecord(*activeRecipient_, std::nullopt, chatText_, platform::secondsSince1970(now) * 1000, 2));
  setChatText({});
}
