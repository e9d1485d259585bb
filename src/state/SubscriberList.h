#pragma once

#include "state/Cancellable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Callbacks in subscription order. A callback may subscribe or cancel while being called; a
// Cancellable that outlives the list does nothing.
template <class... Args>
class SubscriberList {
 public:
  using Callback = std::function<void(const Args&...)>;

  Cancellable add(Callback callback) {
    const std::uint64_t id = nextId_++;
    entries_->emplace(id, std::move(callback));
    std::weak_ptr<Entries> weak = entries_;
    return Cancellable([weak, id] {
      if (auto entries = weak.lock()) entries->erase(id);
    });
  }

  void notify(const Args&... args) const {
    std::vector<std::uint64_t> ids;
    ids.reserve(entries_->size());
    for (const auto& entry : *entries_) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
      const auto found = entries_->find(id);
      if (found == entries_->end()) continue;
      Callback callback = found->second;
      callback(args...);
    }
  }

 private:
  using Entries = std::map<std::uint64_t, Callback>;
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
  std::uint64_t nextId_ = 1;
};
