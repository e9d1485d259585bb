#include "support/PhoneSteps.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

void connectGreeted(PhoneClient& phone, std::uint16_t port, const std::string& from) {
  ASSERT_TRUE(phone.connect(port, from)) << phone.lastError();
  const auto greeting = phone.receive();
  ASSERT_TRUE(greeting.has_value());
  ASSERT_NE(greeting->find("\"connected\""), std::string::npos) << *greeting;
}

boost::json::object nextOf(PhoneClient& phone, std::string_view action, int tries) {
  for (int i = 0; i < tries; ++i) {
    const auto message = phone.receive();
    if (!message) break;
    auto json = boost::json::parse(*message).as_object();
    if (json["action"].is_string() && json["action"].as_string() == action) return json;
  }
  ADD_FAILURE() << "no " << action;
  return {};
}
