#pragma once

#include "platform/preferences.h"

#include <map>
#include <vector>

namespace veltaro::testing {

class FakePreferences : public Preferences {
  public:
    std::map<std::string, std::string> strings;
    std::map<std::string, bool> booleans;
    std::vector<std::string> writes; // the keys written, in order

    std::optional<std::string> string(const std::string& key) override {
        auto found = strings.find(key);
        return found == strings.end() ? std::nullopt : std::optional(found->second);
    }
    bool boolean(const std::string& key) override {
        auto found = booleans.find(key);
        return found != booleans.end() && found->second;
    }
    void setString(const std::string& key, const std::string& value) override {
        strings[key] = value;
        writes.push_back(key);
    }
    void setBool(const std::string& key, bool value) override {
        booleans[key] = value;
        writes.push_back(key);
    }
};

} // namespace veltaro::testing
