#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace veltaro {

// Icons named by the symbol names the popup uses ("book", "xmark", …): the desktop theme's
// symbolic icon when it has one, else our bundled drawing; both are one-colour masks drawn
// in `color`. A null icon for an unknown name.
QIcon symbolIcon(const QString& symbolName, const QColor& color, int size);

// The tray's book: the theme's icon when it has one, else our bundled two-tone drawing,
// legible on light and dark panels. A null icon for an unknown name.
QIcon trayIcon(const QString& symbolName);
// A closed book drawn in code, without any file or icon theme: what the tray shows while its
// image cannot be made.
QIcon placeholderTrayIcon();

} // namespace veltaro
