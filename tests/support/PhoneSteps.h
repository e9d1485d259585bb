#pragma once

#include "support/PhoneClient.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// Steps of a test phone that many tests share. They fail the running test with gtest assertions;
// a caller that must not go on after a failed connect wraps the call in ASSERT_NO_FATAL_FAILURE.

// Connects (from `from`) and takes the server's "connected" greeting.
void connectGreeted(PhoneClient& phone, std::uint16_t port, const std::string& from = "127.0.0.1");

// The next message of the given action within `tries` messages, skipping others; empty when none came.
boost::json::object nextOf(PhoneClient& phone, std::string_view action, int tries);
