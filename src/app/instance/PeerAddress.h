#pragma once

#include <optional>
#include <string>

// The canonical text of a bare IPv4 or IPv6 address as the user types it: IPv4 in dotted form (also
// when written as an IPv4-mapped IPv6 address), IPv6 in its compressed form. Absent for anything else:
// host names, ports, prefixes, brackets and zone ids.
std::optional<std::string> canonicalPeerAddress(const std::string& text);
