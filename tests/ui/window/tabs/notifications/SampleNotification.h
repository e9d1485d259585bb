#pragma once

#include "state/NotifPayload.h"
#include "state/Uuid.h"

#include <optional>
#include <string>

// A notification from the phone as the tabs list it, with an id of its own and a fixed time.
inline NotifPayload notification(std::string app, std::string title, std::string body,
                                 std::optional<std::string> key = std::nullopt) {
  NotifPayload payload;
  payload.id = makeUuid();
  payload.app = std::move(app);
  payload.title = std::move(title);
  payload.body = std::move(body);
  payload.time = 1'700'000'000;
  payload.key = std::move(key);
  return payload;
}
