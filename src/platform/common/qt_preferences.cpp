#include "platform/common/qt_preferences.h"

#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltaro {

namespace {

QString qtKey(const std::string& key) {
    return QString::fromStdString(key);
}

QString userFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Veltaro/Veltaro.conf";
}

// QSettings opens the file with a blocking open, which a FIFO would never let return: look
// without blocking first. A file that cannot be opened at all is QSettings' to handle (a
// missing one is created at the first write).
bool isOpenable(const QString& file) {
    const int descriptor =
        open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return true;
    }
    struct stat status {};
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    close(descriptor);
    return regular;
}

} // namespace

QtPreferences::QtPreferences() : QtPreferences(userFile()) {}

QtPreferences::QtPreferences(const QString& file) {
    if (isOpenable(file)) {
        settings_ = std::make_unique<QSettings>(file, QSettings::NativeFormat);
        return;
    }
    std::fprintf(stderr,
                 "veltaro: the preferences path %s is not a regular file: it is left alone, and "
                 "Veltaro runs with the default preferences until it quits\n",
                 QFile::encodeName(file).constData());
}

QVariant QtPreferences::value(const std::string& key) const {
    return settings_ ? settings_->value(qtKey(key)) : inMemory_.value(qtKey(key));
}

void QtPreferences::store(const std::string& key, const QVariant& value) {
    if (!settings_) {
        inMemory_.insert(qtKey(key), value);
        return;
    }
    settings_->setValue(qtKey(key), value);
    settings_->sync();
}

std::optional<std::string> QtPreferences::string(const std::string& key) {
    const QVariant stored = value(key);
    // An unquoted value with a comma in a hand-edited file reads as a list: no single string.
    if (!stored.isValid() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString().toStdString();
}

bool QtPreferences::boolean(const std::string& key) {
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // The file holds text; only the forms QSettings writes for true count, so that a
    // hand-written "no" is not read as true.
    const QString text = stored.toString().trimmed();
    return text.compare("true", Qt::CaseInsensitive) == 0 || text == "1";
}

void QtPreferences::setString(const std::string& key, const std::string& value) {
    store(key, QString::fromStdString(value));
}

void QtPreferences::setBool(const std::string& key, bool value) {
    store(key, value);
}

} // namespace veltaro
