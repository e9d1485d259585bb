#pragma once

#include <string>

// Notices of a transfer that did not end well. Any thread: they hop to the main queue.
namespace transferNotices {

// "File Receive Failed", in place of the transfer's progress notice (same identifier).
void postReceiveFailed(const std::string& fileName, const std::string& description, const std::string& identifier);

}  // namespace transferNotices
