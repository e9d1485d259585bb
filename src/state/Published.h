#pragma once

#include "state/SubscriberList.h"

#include <utility>

// An observable property. Every write, also of an unchanged value, first fires the owner's
// will-change signal, then tells this property's subscribers the new value, and only then stores it:
// a subscriber that reads the property while being told still sees the old value. A new subscriber
// receives the current value at once. Not thread-safe: the owner's thread only.
template <class T>
class Published {
 public:
  Published(const SubscriberList<>& willChange, T initial)
      : willChange_(willChange), value_(std::move(initial)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }

  void set(T value) {
    willChange_.notify();
    subscribers_.notify(value);
    value_ = std::move(value);
  }

  // One write of a modified copy.
  template <class Modify>
  void modify(Modify&& change) {
    T copy = value_;
    std::forward<Modify>(change)(copy);
    set(std::move(copy));
  }

  // The change stream: the current value now, then every later write.
  [[nodiscard]] Cancellable subscribe(std::function<void(const T&)> subscriber) {
    subscriber(value_);
    return subscribers_.add(std::move(subscriber));
  }

 private:
  const SubscriberList<>& willChange_;
  T value_;
  SubscriberList<T> subscribers_;
};
