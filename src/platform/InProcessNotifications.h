#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace platform {

// Named posts with a typed object, delivered synchronously to the observers of that name in the order
// they were added. Main thread only.
class InProcessNotifications {
 public:
  using Observer = std::function<void(const std::any& object)>;
  using ObserverId = std::uint64_t;

  static InProcessNotifications& defaultCenter();

  ObserverId addObserver(const std::string& name, Observer observer);
  void removeObserver(ObserverId id);
  void post(const std::string& name, const std::any& object = {});

 private:
  struct Entry {
    std::string name;
    Observer observer;
  };
  std::map<ObserverId, Entry> observers_;
  ObserverId nextId_ = 1;
};

}  // namespace platform
