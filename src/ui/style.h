#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

class QAbstractButton;
class QLabel;
class QWidget;

namespace veltaro {

// The popup's text styles, in logical pixels so the layout matches the panel's fixed sizes.
enum class TextStyle { body, callout, caption, title3, title2 };

QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont styledFont(TextStyle style, QFont::Weight weight = QFont::Normal);
QFont monospaced(QFont font);

// The radius of the card's rounded corners.
inline constexpr double cardCornerRadius = 17;

// The popup's accent colour.
QColor systemTeal();

// The foreground styles, taken from the widget's palette so light and dark themes work.
QColor primaryColor(const QWidget& widget);
QColor secondaryColor(const QWidget& widget);
QColor withOpacity(QColor color, double opacity);
QString cssColor(const QColor& color);
QString qtText(std::string_view utf8);

void setForeground(QWidget& widget, const QColor& color);

enum class ControlSize { regular, small, mini };

// Button styles: plain (no chrome), bordered, bordered prominent (filled with the tint).
void stylePlain(QAbstractButton& button);
void styleBordered(QAbstractButton& button, const QColor& foreground,
                   ControlSize size = ControlSize::regular);
void styleProminent(QAbstractButton& button, const QColor& tint,
                    ControlSize size = ControlSize::regular);

// A slim scroll bar without a track, for the scrolling pages.
QString thinScrollBarStyle(const QWidget& widget);

// A thin separator line.
QWidget* divider(QWidget* parent);

} // namespace veltaro
