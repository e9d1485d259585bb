#include "link/Greeting.h"

#include <boost/json/serialize.hpp>
#include <boost/json/object.hpp>

#include <unicode/ustring.h>

#include <climits>

namespace {

bool isValidUtf8(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t length = 0;
  // Preflighting with no output buffer still checks every sequence.
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<std::int32_t>(text.size()), &status);
  return status == U_ZERO_ERROR || status == U_BUFFER_OVERFLOW_ERROR ||
         status == U_STRING_NOT_TERMINATED_WARNING;
}

}  // namespace

std::string greetingText(const std::optional<std::string>& computerName) {
  const std::string name =
      computerName && !computerName->empty() && isValidUtf8(*computerName) ? *computerName : "Mac";
  try {
    return boost::json::serialize(boost::json::object{{"action", "connected"}, {"deviceName", name}});
  } catch (...) {
    return R"({"action":"connected"})";
  }
}
