#pragma once

#include <cstdint>
#include <string>

// The "send_sms" command.
struct SendSmsActionMessage {
  std::string action = "send_sms";
  std::string number;
  std::string body;
  std::int64_t simSlot = 0;

  SendSmsActionMessage(std::string number, std::string body, std::int64_t simSlot)
      : number(std::move(number)), body(std::move(body)), simSlot(simSlot) {}
};
