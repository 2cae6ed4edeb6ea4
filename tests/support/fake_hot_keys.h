#pragma once

#include "platform/hot_keys.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace veltaro::testing {

// Hot keys with combinations another client holds, and a log of every call. Registrations
// are answered during the call, or with `answersLater` one by one by answer(), as a portal
// that asks the user answers.
class FakeHotKeys : public HotKeys {
  public:
    bool handlerInstallable = true;
    bool answersLater = false;
    std::vector<KeyCombination> takenByAnotherClient;
    std::vector<std::string> log;

    bool installHandler(std::function<void(std::uint32_t)> onPress) override {
        log.push_back("installHandler");
        if (handlerInstallable) {
            handler_ = std::move(onPress);
        }
        return handlerInstallable;
    }
    void removeHandler() override {
        log.push_back("removeHandler");
        handler_ = nullptr;
    }
    void registerHotKey(KeyCombination combination, std::uint32_t id,
                        Registered registered) override {
        log.push_back("register " + std::to_string(id));
        unanswered_.push_back([this, combination, id, registered] {
            registered(take(combination, id));
        });
        if (!answersLater) {
            answer();
        }
    }
    // Answers the oldest registration still unanswered; false when there is none.
    bool answer() {
        if (unanswered_.empty()) {
            return false;
        }
        auto answering = std::move(unanswered_.front());
        unanswered_.pop_front();
        answering();
        return true;
    }
    std::size_t unanswered() const { return unanswered_.size(); }
    void unregisterHotKey(HotKeyRegistration registration) override {
        log.push_back("unregister " + std::to_string(active_.at(registration).id));
        active_.erase(registration);
    }

    bool hasHandler() const { return static_cast<bool>(handler_); }
    std::vector<KeyCombination> registered() const {
        std::vector<KeyCombination> combinations;
        for (const auto& [registration, hotKey] : active_) {
            combinations.push_back(hotKey.combination);
        }
        return combinations;
    }
    // The user presses the combination: delivered only when it is registered here.
    void press(KeyCombination combination) {
        for (const auto& [registration, hotKey] : active_) {
            if (hotKey.combination == combination && handler_) {
                handler_(hotKey.id);
            }
        }
    }
    // A press event with this id arrives, registered or not (one queued before a switch).
    void deliver(std::uint32_t id) {
        if (handler_) {
            handler_(id);
        }
    }

  private:
    std::optional<HotKeyRegistration> take(KeyCombination combination, std::uint32_t id) {
        for (const auto& taken : takenByAnotherClient) {
            if (taken == combination) {
                return std::nullopt;
            }
        }
        active_[next_] = {combination, id};
        return next_++;
    }

    struct HotKey {
        KeyCombination combination;
        std::uint32_t id;
    };
    std::function<void(std::uint32_t)> handler_;
    std::map<HotKeyRegistration, HotKey> active_;
    std::deque<std::function<void()>> unanswered_;
    HotKeyRegistration next_ = 1;
};

} // namespace veltaro::testing
