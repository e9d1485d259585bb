#include "state/NotifPayload.h"

#include "platform/Formats.h"
#include "platform/Services.h"
#include "state/RecordDecoding.h"

std::optional<NotifPayload> NotifPayload::decode(const boost::json::value& message, double now) {
  if (!message.is_object()) return std::nullopt;
  const auto& object = message.get_object();
  NotifPayload payload;
  payload.id = makeUuid();
  const auto app = decoding::string(object, "app");
  if (app.failed) return std::nullopt;
  const auto title = decoding::string(object, "title");
  if (title.failed) return std::nullopt;
  const auto body = decoding::string(object, "body");
  if (body.failed) return std::nullopt;
  const auto time = decoding::floating(object, "time");
  if (time.failed) return std::nullopt;
  const auto key = decoding::string(object, "key");
  if (key.failed) return std::nullopt;
  payload.app = app.value.value_or("");
  payload.title = title.value.value_or("");
  payload.body = body.value.value_or("");
  payload.time = time.value.value_or(now);
  payload.key = key.value;
  return payload;
}

std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>> NotifPayload::date()
    const {
  return std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<double>>(
      std::chrono::duration<double>(time));
}

std::string NotifPayload::formattedTime() const {
  const auto& formats = *platform::services().formats;
  return formats.isToday(time) ? formats.shortTime(time) : formats.shortDateAndTime(time);
}
