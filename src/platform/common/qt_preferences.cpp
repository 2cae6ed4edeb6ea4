#include "platform/common/qt_preferences.h"

namespace veltaro {

namespace {

QString qtKey(const std::string& key) {
    return QString::fromStdString(key);
}

} // namespace

QtPreferences::QtPreferences()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, "Veltaro", "Veltaro") {}

QtPreferences::QtPreferences(const QString& file) : settings_(file, QSettings::NativeFormat) {}

std::optional<std::string> QtPreferences::string(const std::string& key) {
    const QVariant value = settings_.value(qtKey(key));
    // An unquoted value with a comma in a hand-edited file reads as a list: no single string.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

bool QtPreferences::boolean(const std::string& key) {
    const QVariant value = settings_.value(qtKey(key));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The file holds text; only the forms QSettings writes for true count, so that a
    // hand-written "no" is not read as true.
    const QString text = value.toString().trimmed();
    return text.compare("true", Qt::CaseInsensitive) == 0 || text == "1";
}

void QtPreferences::setString(const std::string& key, const std::string& value) {
    settings_.setValue(qtKey(key), QString::fromStdString(value));
    settings_.sync();
}

void QtPreferences::setBool(const std::string& key, bool value) {
    settings_.setValue(qtKey(key), value);
    settings_.sync();
}

} // namespace veltaro
