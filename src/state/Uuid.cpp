#include "state/Uuid.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

Uuid makeUuid() {
  thread_local boost::uuids::random_generator generator;
  return generator();
}

std::string uuidText(const Uuid& id) { return boost::uuids::to_string(id); }
