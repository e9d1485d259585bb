#pragma once

#include <optional>
#include <string>

// The JSON text greeting a phone once its handshake is complete:
// {"action":"connected","deviceName":<computer name>}. A name that is missing, empty or not valid
// UTF-8 is sent as "Computer", so the phone always gets a text it can read.
std::string greetingText(const std::optional<std::string>& computerName);
