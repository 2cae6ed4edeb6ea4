/*
 * Supplies the fonts, colours and style sheets that the widgets share. Fonts start from the
 * application's font, and most colours from a widget's palette, dimmed through `withOpacity`. The
 * button styles differ in the colours they choose; the bordered and prominent ones pass through
 * `applyButtonSheet`, which writes them into a style sheet. Colours are read at the moment of the
 * call, so a widget styled earlier needs styling again to follow a palette change.
 */
#include "ui/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace veltaro {

QFont systemFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont styledFont(TextStyle style, QFont::Weight weight) {
    switch (style) {
    case TextStyle::body:
        return systemFont(13, weight);
    case TextStyle::callout:
        return systemFont(12, weight);
    case TextStyle::caption:
        return systemFont(11, weight);
    case TextStyle::title3:
        return systemFont(15, weight);
    case TextStyle::title2:
        return systemFont(17, weight);
    }
    // Reached only by a value outside the enum; it falls back to the body size.
    return systemFont(13, weight);
}

// Keeps the size and weight of `font` and drops the rest, such as italics. The size must have been
// set in pixels, as `systemFont` does, because `pixelSize()` is -1 for a font sized in points.
QFont monospaced(QFont font) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(font.pixelSize());
    fixed.setWeight(font.weight());
    return fixed;
}

QColor systemTeal() {
    return QColor(0x30, 0xB0, 0xC7);
}

QColor primaryColor(const QWidget& widget) {
    return widget.palette().color(QPalette::WindowText);
}

QColor secondaryColor(const QWidget& widget) {
    return withOpacity(primaryColor(widget), 0.62);
}

// Scales the present alpha instead of replacing it, so calls multiply: 0.5 applied to a colour at
// 0.62 gives 0.31. The product has to stay between 0 and 1.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// Writes the alpha out, which `QColor::name()` would leave out by default. The opaque
// `systemTeal()` becomes `rgba(48,176,199,1.000)`.
QString cssColor(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// Passes the length along, so the view needs no terminating zero.
QString qtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Sets three roles because widgets read different ones: labels use `WindowText`, text fields
// `Text` and buttons `ButtonText`. Starting from the widget's own palette leaves its other roles
// as they were.
void setForeground(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

namespace {

// Sizes in pixels; `vertical` and `horizontal` are the padding between the text and the button's
// edge.
struct Metrics {
    int fontSize;
    int vertical;
    int horizontal;
    int radius;
};

Metrics metrics(ControlSize size) {
    switch (size) {
    case ControlSize::regular:
        return {13, 2, 10, 6};
    case ControlSize::small:
        return {12, 2, 8, 5};
    case ControlSize::mini:
        return {11, 2, 6, 4};
    }
    return {13, 4, 10, 6};
}

// Rule order matters: these selectors weigh the same, so the later one wins. A pressed button is
// also hovered and takes the pressed colour, and a disabled one takes the disabled colours
// whatever the pointer does.
void applyButtonSheet(QAbstractButton& button, const QColor& text, const QColor& background,
                      const QColor& hover, const QColor& pressed, ControlSize size) {
    const Metrics m = metrics(size);
    button.setFont(systemFont(m.fontSize));
    const QColor disabledText = withOpacity(primaryColor(button), 0.35);
    const QColor disabledBackground = withOpacity(primaryColor(button), 0.06);
    // The chained `arg` calls fill the lowest placeholders left: first %1 and %2, then the three
    // numbers, then %6 to %9. Moving a call shifts the values after it.
    button.setStyleSheet(QStringLiteral("QAbstractButton { color: %1; background: %2; border: none;"
                                        " border-radius: %3px; padding: %4px %5px; }"
                                        "QAbstractButton:hover { background: %6; }"
                                        "QAbstractButton:pressed { background: %7; }"
                                        "QAbstractButton:disabled { color: %8; background: %9; }")
                             .arg(cssColor(text), cssColor(background))
                             .arg(m.radius)
                             .arg(m.vertical)
                             .arg(m.horizontal)
                             .arg(cssColor(hover), cssColor(pressed), cssColor(disabledText),
                                  cssColor(disabledBackground)));
    button.setCursor(Qt::PointingHandCursor);
    // Icons follow the font size, so a caller that wants another icon size has to set it after
    // styling the button.
    button.setIconSize(QSize(m.fontSize, m.fontSize));
}

} // namespace

// Leaves the button's font and icon size alone, unlike the other two styles.
void stylePlain(QAbstractButton& button) {
    button.setStyleSheet(QStringLiteral("QAbstractButton { background: transparent; border: none;"
                                        " padding: 0px; }"));
    button.setCursor(Qt::PointingHandCursor);
}

// The background is a faint wash of the text colour that deepens with use: for an opaque
// foreground its opacity is 0.12 at rest, 0.192 under the pointer and 0.288 when pressed.
void styleBordered(QAbstractButton& button, const QColor& foreground, ControlSize size) {
    const QColor base = withOpacity(foreground, 0.12);
    applyButtonSheet(button, foreground, base, withOpacity(base, 1.6), withOpacity(base, 2.4),
                     size);
}

// The text is white whatever the tint, so the tint must be dark enough to read it on.
void styleProminent(QAbstractButton& button, const QColor& tint, ControlSize size) {
    applyButtonSheet(button, Qt::white, tint, tint.lighter(110), tint.darker(115), size);
}

// The result holds a fixed handle colour taken from `widget` now; the zero heights remove the
// arrow buttons at both ends.
QString thinScrollBarStyle(const QWidget& widget) {
    return QStringLiteral(
               "QScrollBar:vertical { background: transparent; width: 8px; margin: 4px 2px; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 2px;"
               " min-height: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0px; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(cssColor(withOpacity(primaryColor(widget), 0.3)));
}

QWidget* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // Without this the widget would not paint its `Window` colour, which is what makes the line
    // visible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, withOpacity(primaryColor(*line), 0.12));
    line->setPalette(palette);
    return line;
}

} // namespace veltaro
