#pragma once

#include <chrono>
#include <functional>

class FakeMainQueue;

// Runs the Qt event loop until `done()` holds or the timeout passes; returns done().
bool processEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Like processEventsUntil, but runs Qt's pending events (posted layout and paint requests included)
// before each look at `done`, so that even a condition that already holds sees them run once.
bool settleUntil(const std::function<bool()>& done = [] { return true; },
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
// The same with the server's hops to a fake main queue run as well.
bool settleUntil(FakeMainQueue& queue, const std::function<bool()>& done = [] { return true; },
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
