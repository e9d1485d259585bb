#include "link/Greeting.h"

#include "link/UnicodeText.h"

#include <boost/json/serialize.hpp>
#include <boost/json/object.hpp>

std::string greetingText(const std::optional<std::string>& computerName) {
  const std::string name =
      computerName && !computerName->empty() && unicode::isValidUtf8(*computerName) ? *computerName : "Computer";
  try {
    return boost::json::serialize(boost::json::object{{"action", "connected"}, {"deviceName", name}});
  } catch (...) {
    return R"({"action":"connected"})";
  }
}
