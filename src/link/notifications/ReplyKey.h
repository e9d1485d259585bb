#pragma once

#include "state/NotifPayload.h"

#include <string>

// The name under which the phone knows a forwarded notification: its own key when it sent one (even an
// empty one), else app, title and the body trimmed of spaces and tabs, joined with ":". A reply typed
// into the system notification and one typed into the window both go back under it, and it is the
// system notification's identifier. Any thread.
std::string replyKey(const NotifPayload& payload);
