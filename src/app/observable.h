#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace veltaro {

// A model whose every field assignment notifies its observers. Main thread only.
class Observable {
  public:
    using Observer = std::function<void()>;
    using Subscription = std::uint64_t;

    Subscription subscribe(Observer observer) {
        observers_.emplace(next_, std::move(observer));
        return next_++;
    }
    void unsubscribe(Subscription subscription) { observers_.erase(subscription); }

  protected:
    template <class T, class V> void assign(T& field, V&& value) {
        field = std::forward<V>(value);
        notify();
    }

  private:
    void notify() {
        // An observer may unsubscribe itself or others while being notified.
        auto snapshot = observers_;
        for (auto& [id, observer] : snapshot) {
            if (observers_.count(id)) {
                observer();
            }
        }
    }

    std::map<Subscription, Observer> observers_;
    Subscription next_ = 0;
};

} // namespace veltaro
