#pragma once

#include "state/Uuid.h"

#include <chrono>
#include <memory>
#include <string>

// One clipboard text received from the phone. The text is shared, never copied, between the store's
// successive lists: it can be megabytes long, and each new record republishes the whole list.
struct ClipboardRecord {
  Uuid id;
  std::chrono::system_clock::time_point date;

  ClipboardRecord(std::string text, std::chrono::system_clock::time_point date)
      : id(makeUuid()), date(date), text_(std::make_shared<const std::string>(std::move(text))) {}

  const std::string& text() const { return *text_; }

 private:
  std::shared_ptr<const std::string> text_;
};
