#pragma once

#include <string>

// The "reply" command: answers a forwarded notification, named by its reply key.
struct ReplyActionMessage {
  std::string action = "reply";
  std::string key;
  std::string message;

  ReplyActionMessage(std::string key, std::string message)
      : key(std::move(key)), message(std::move(message)) {}
};
