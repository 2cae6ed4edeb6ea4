/*
 * Answers questions about screens and the pointer from Qt's current state, with nothing kept
 * between calls. Each query takes a fresh GlobalSpace and converts Qt's coordinates through it;
 * without one the result is an empty list, none or a default Point. A screen's identity is derived
 * from its name alone, not from its position in a list.
 */
#include "platform/common/qt_screens.h"

#include "platform/common/coordinates.h"
#include "platform/common/display_id.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace veltaro {

namespace {

Screen describe(const QScreen& screen, const GlobalSpace& space) {
    return {displayID(screen), space.fromQt(QRectF(screen.geometry())),
            space.fromQt(QRectF(screen.availableGeometry())), screen.devicePixelRatio()};
}

} // namespace

std::optional<DisplayID> displayID(const QScreen& screen) {
    const QByteArray name = screen.name().toUtf8();
    if (name.isEmpty())
        return std::nullopt;
    return displayIDOfName(std::string_view(name.constData(), name.size()));
}

std::vector<Screen> QtScreens::screens() {
    const auto space = GlobalSpace::current();
    if (!space)
        return {};
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen comes first wherever Qt lists it, and the loop skips it so that it is not
    // reported twice.
    std::vector<Screen> result{describe(*primary, *space)};
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            result.push_back(describe(*screen, *space));
    }
    return result;
}

std::optional<Screen> QtScreens::mainScreen() {
    const auto space = GlobalSpace::current();
    if (!space)
        return std::nullopt;
    const QWindow* focused = QGuiApplication::focusWindow();
    // The screen of this application's focused window wins; without a focused window the primary
    // screen stands in.
    const QScreen* screen = focused != nullptr && focused->screen() != nullptr
                                ? focused->screen()
                                : QGuiApplication::primaryScreen();
    return describe(*screen, *space);
}

Point QtScreens::pointerLocation() {
    const auto space = GlobalSpace::current();
    return space ? space->fromQtPixel(QCursor::pos()) : Point{};
}

} // namespace veltaro
