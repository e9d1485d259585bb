#pragma once

#include <boost/uuid/uuid.hpp>

#include <string>

using Uuid = boost::uuids::uuid;

// A new identifier from random bits. Safe from any thread.
Uuid makeUuid();
// The canonical 36-character text form.
std::string uuidText(const Uuid& id);
