#pragma once

#include <optional>
#include <string>

namespace veltaro {

// Values that persist across launches. A missing key reads as none or false.
class Preferences {
  public:
    virtual ~Preferences() = default;

    virtual std::optional<std::string> string(const std::string& key) = 0;
    virtual bool boolean(const std::string& key) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
};

} // namespace veltaro
