#pragma once

#include "platform/preferences.h"

#include <QSettings>
#include <QVariantMap>
#include <memory>

namespace veltaro {

// QSettings in its native INI format: $XDG_CONFIG_HOME/Veltaro/Veltaro.conf (by default
// ~/.config/Veltaro/Veltaro.conf). Every write is synced to disk at once. Anything but a
// regular file at that path (a FIFO, a folder) is left alone: the values then live in memory.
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
    QVariant value(const std::string& key) const;
    void store(const std::string& key, const QVariant& value);

    // None when the file was refused.
    std::unique_ptr<QSettings> settings_;
    QVariantMap inMemory_;
};

} // namespace veltaro
