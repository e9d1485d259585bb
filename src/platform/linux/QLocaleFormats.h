#pragma once

#include "platform/Formats.h"

namespace platform {

class QLocaleFormats final : public Formats {
 public:
  bool isToday(double secondsSince1970) const override;
  std::string shortTime(double secondsSince1970) const override;
  std::string shortDateAndTime(double secondsSince1970) const override;
  std::string byteCount(std::int64_t bytes) const override;
  std::string fileByteCount(std::int64_t bytes) const override;
  std::string abbreviatedDateAndShortTime(double secondsSince1970) const override;
  std::string shortDate(double secondsSince1970) const override;
  std::int64_t calendarDaysFrom(double nowSecondsSince1970, double momentSecondsSince1970) const override;
};

}  // namespace platform
