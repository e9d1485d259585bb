#pragma once

#include "state/SmsRecord.h"
#include "window/conversation/Conversation.h"

#include <vector>

// Groups an SMS log into conversations by normalised address: each thread's messages sorted by date
// (equal dates keep log order), threads newest first. Ties on a thread's newest date: its
// displayAddress is the earliest of the tied messages in log order, its lastMessage the latest. The
// conversations refer to `log`, which must outlive them.
std::vector<Conversation> groupConversations(const std::vector<SmsRecord>& log);
std::vector<Conversation> groupConversations(const std::vector<SmsRecord>&& log) = delete;

// After a message was appended to the log that `conversations` were grouped from: what grouping the
// whole log would give (threads whose newest dates tie may come in another order, which grouping
// leaves open anyway). Returns the changed conversation.
const Conversation& appendToConversations(std::vector<Conversation>& conversations, const std::vector<SmsRecord>& log);
