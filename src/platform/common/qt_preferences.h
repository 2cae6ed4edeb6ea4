#pragma once

#include "platform/preferences.h"

#include <QSettings>

namespace veltaro {

// QSettings in its native INI format: $XDG_CONFIG_HOME/Veltaro/Veltaro.conf (by default
// ~/.config/Veltaro/Veltaro.conf). Every write is synced to disk at once.
class QtPreferences : public Preferences {
  public:
    QtPreferences();
    // A given file, for tools and tests.
    explicit QtPreferences(const QString& file);

    std::optional<std::string> string(const std::string& key) override;
    bool boolean(const std::string& key) override;
    void setString(const std::string& key, const std::string& value) override;
    void setBool(const std::string& key, bool value) override;

  private:
    QSettings settings_;
};

} // namespace veltaro
