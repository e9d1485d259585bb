#pragma once

#include <chrono>
#include <functional>

// Runs the Qt event loop until `done()` holds or the timeout passes; returns done().
bool processEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
