/*
 * Turns symbol names into icons. `symbolIcon` finds the name in a fixed table, takes the theme's
 * icon or the bundled drawing as a mask, and recolours it through `tinted`. The tray icons go past
 * the table and the recolouring: one comes from the theme or a bundled file with its own colours,
 * the other is drawn on the spot.
 */
#include "ui/symbols.h"

#include "ui/style.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace veltaro {

namespace {

// `name` is also the bundled drawing's file name without ".svg", so a new entry needs a drawing of
// that name for themes that lack the icon.
struct Symbol {
    const char* name;
    const char* themeName;
};

// Freedesktop names of the nearest symbolic icons.
constexpr std::array symbols = {
    Symbol{"book", "accessories-dictionary-symbolic"},
    Symbol{"book.closed", "accessories-dictionary-symbolic"},
    Symbol{"xmark", "window-close-symbolic"},
    Symbol{"xmark.circle.fill", "edit-clear-symbolic"},
    Symbol{"magnifyingglass", "edit-find-symbolic"},
    Symbol{"viewfinder", "zoom-select-symbolic"},
    Symbol{"checkmark", "object-select-symbolic"},
    Symbol{"checkmark.circle", "emblem-ok-symbolic"},
    Symbol{"doc.on.doc", "edit-copy-symbolic"},
    Symbol{"arrow.up.right.square", "external-link-symbolic"},
};

// The pointer refers to the static table and stays valid for the whole run; it is null for an
// unknown name.
const Symbol* findSymbol(const QString& name) {
    for (const auto& symbol : symbols) {
        if (name == QLatin1String(symbol.name)) {
            return &symbol;
        }
    }
    return nullptr;
}

QIcon bundled(const QString& file) {
    return QIcon(QStringLiteral(":/veltaro/symbols/") + file);
}

QPixmap tinted(const QIcon& mask, const QColor& color, int size) {
    // Twice the size keeps the mask sharp on scaled screens.
    QPixmap pixmap = mask.pixmap(QSize(size, size), 2.0);
    // A painter cannot work on a null pixmap, so it is returned as it is.
    if (pixmap.isNull()) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    // `SourceIn` keeps the mask's shape and replaces its colour, multiplying the alphas: a
    // half-covered edge pixel in a colour at 0.62 ends at 0.31.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // `rect()` counts device pixels while the painter uses logical ones, so at twice the scale the
    // fill reaches past the edges and is clipped, leaving no part uncoloured.
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace

QIcon symbolIcon(const QString& symbolName, const QColor& color, int size) {
    const Symbol* symbol = findSymbol(symbolName);
    if (!symbol) {
        return {};
    }
    const QIcon mask = QIcon::fromTheme(QLatin1String(symbol->themeName),
                                        bundled(symbolName + QStringLiteral(".svg")));
    return QIcon(tinted(mask, color, size));
}

QIcon trayIcon(const QString& symbolName) {
    if (symbolName != QLatin1String("book.closed")) {
        return {};
    }
    return QIcon::fromTheme(QStringLiteral("accessories-dictionary"),
                            bundled(QStringLiteral("tray-book.svg")));
}

QIcon placeholderTrayIcon() {
    constexpr int size = 32;
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until filled, and the area around the book has to be
    // clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(systemTeal(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pen adds 1.5 on both sides, so the outline spans 5.5 to 27.5 across and 2.5 to 29.5
    // down, inside the 32 pixels.
    painter.drawRoundedRect(QRectF(7, 4, 19, 24), 3, 3);
    painter.drawLine(QPointF(11, 4), QPointF(11, 28));
    return QIcon(pixmap);
}

} // namespace veltaro
