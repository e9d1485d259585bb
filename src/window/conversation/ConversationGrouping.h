#pragma once

#include "state/SmsRecord.h"
#include "window/conversation/Conversation.h"

#include <vector>

// Groups an SMS log into conversations by normalised address: each thread's messages sorted by date
// (equal dates keep log order), threads newest first. Ties on a thread's newest date: its
// displayAddress is the earliest of the tied messages in log order, its lastMessage the latest.
std::vector<Conversation> groupConversations(const std::vector<SmsRecord>& log);

// What groupConversations gives for the log with `message` appended at its end, made from the grouping
// of the log without it (threads whose newest dates tie may come in another order, which grouping
// leaves open anyway). Returns the changed conversation.
const Conversation& appendToConversations(std::vector<Conversation>& conversations, const SmsRecord& message);
