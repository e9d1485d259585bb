#include "window/conversation/ContactNames.h"

#include "window/conversation/AddressKey.h"

ContactNames::ContactNames(const std::vector<CallRecord>& callLog) {
  firstNames_.reserve(callLog.size());
  for (const CallRecord& entry : callLog) firstNames_.try_emplace(normalizeAddress(entry.number), entry.name);
}

std::string ContactNames::name(const std::string& address, const std::optional<std::string>& providedName) const {
  if (providedName && !providedName->empty()) return *providedName;
  const auto found = firstNames_.find(normalizeAddress(address));
  if (found != firstNames_.end() && found->second && !found->second->empty()) return *found->second;
  return address;
}
