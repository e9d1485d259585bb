#include "platform/InProcessNotifications.h"

#include <vector>

namespace platform {

InProcessNotifications& InProcessNotifications::defaultCenter() {
  static InProcessNotifications center;
  return center;
}

InProcessNotifications::ObserverId InProcessNotifications::addObserver(const std::string& name,
                                                                       Observer observer) {
  const ObserverId id = nextId_++;
  observers_.emplace(id, Entry{name, std::move(observer)});
  return id;
}

void InProcessNotifications::removeObserver(ObserverId id) { observers_.erase(id); }

void InProcessNotifications::post(const std::string& name, const std::any& object) {
  // Observers may add or remove observers while being told; deliver to those present at the post.
  std::vector<ObserverId> ids;
  for (const auto& [id, entry] : observers_) {
    if (entry.name == name) ids.push_back(id);
  }
  for (ObserverId id : ids) {
    const auto found = observers_.find(id);
    if (found == observers_.end()) continue;
    Observer observer = found->second.observer;
    observer(object);
  }
}

}  // namespace platform
