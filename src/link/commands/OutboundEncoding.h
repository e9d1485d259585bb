#pragma once

#include "link/commands/ReplyActionMessage.h"
#include "link/commands/SendSmsActionMessage.h"

#include <boost/json/value.hpp>
#include <boost/json/value_from.hpp>

#include <string>
#include <string_view>

// Record encoding of the command records: every field under its own name, "simSlot" as a JSON integer.
void tag_invoke(boost::json::value_from_tag, boost::json::value& json, const ReplyActionMessage& message);
void tag_invoke(boost::json::value_from_tag, boost::json::value& json, const SendSmsActionMessage& message);

namespace outbound {

// The contents of a JSON string (without its quotation marks): quotation marks, backslashes and control
// characters escaped, everything else as it is.
std::string jsonStringContents(std::string_view text);

}  // namespace outbound
