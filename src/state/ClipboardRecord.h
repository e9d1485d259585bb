#pragma once

#include "state/Uuid.h"

#include <chrono>
#include <string>

// One clipboard text received from the phone.
struct ClipboardRecord {
  Uuid id;
  std::string text;
  std::chrono::system_clock::time_point date;

  ClipboardRecord(std::string text, std::chrono::system_clock::time_point date)
      : id(makeUuid()), text(std::move(text)), date(date) {}
};
