/*
 * Builds Qt tray menus from plain menu values and checks their titles, ticks, callbacks, icon and
 * place on the screen. sampleMenu makes the common menu; its actions append to the test's chosen
 * vector, so triggering a QAction shows which item reached the callback. Tests reach entries by
 * index, so the order in sampleMenu matters.
 */
#include "support/fake_screens.h"
#include "ui/qt_status_item.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gmock/gmock.h>

namespace veltaro {
namespace {

using ::testing::ElementsAre;

MenuItem item(std::string title, std::vector<std::string>& chosen) {
    MenuItem made;
    made.title = title;
    // chosen is captured by reference and must outlive the use of the menu. An item with a
    // represented object is recorded as title=object, for example Ctrl+Shift+Q=controlShift,
    // others by title alone.
    made.action = [&chosen](const MenuItem& sender) {
        chosen.push_back(sender.title +
                         (sender.representedObject ? "=" + *sender.representedObject : ""));
    };
    return made;
}

Menu sampleMenu(std::vector<std::string>& chosen) {
    MenuItem shortcut{MenuItem::Kind::action, "Global Shortcut"};
    MenuItem alt = item("Alt+Shift+Q", chosen);
    alt.representedObject = "optionShift";
    alt.checked = true;
    MenuItem ctrl = item("Ctrl+Shift+Q", chosen);
    ctrl.representedObject = "controlShift";
    // The items are copied here, so their ticks and objects have to be set above. The parent is
    // given no action of its own.
    shortcut.submenu = {alt, ctrl};
    return {item("Open Lookup…", chosen), shortcut, MenuItem::separatorItem(),
            item("Quit Veltaro", chosen)};
}

std::vector<std::string> titles(const QMenu& menu) {
    std::vector<std::string> result;
    for (QAction* action : menu.actions()) {
        result.push_back(action->isSeparator() ? "---" : action->text().toStdString());
    }
    return result;
}

TEST(QtStatusItemTest, MenuIsBuiltFromTheMenuValue) {
    std::vector<std::string> chosen;
    QtStatusItem status;
    status.setMenu(sampleMenu(chosen));
    QMenu& menu = *status.menu();
    EXPECT_THAT(titles(menu),
                ElementsAre("Open Lookup…", "Global Shortcut", "---", "Quit Veltaro"));
    QMenu* submenu = menu.actions()[1]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_THAT(titles(*submenu), ElementsAre("Alt+Shift+Q", "Ctrl+Shift+Q"));
    EXPECT_TRUE(submenu->actions()[0]->isChecked());
    EXPECT_FALSE(submenu->actions()[1]->isChecked());
    EXPECT_EQ(status.systemTrayIcon().contextMenu(), &menu);
}

TEST(QtStatusItemTest, ActionsCallBackWithTheirItem) {
    std::vector<std::string> chosen;
    QtStatusItem status;
    status.setMenu(sampleMenu(chosen));
    status.menu()->actions()[0]->trigger();
    status.menu()->actions()[1]->menu()->actions()[1]->trigger();
    EXPECT_THAT(chosen, ElementsAre("Open Lookup…", "Ctrl+Shift+Q=controlShift"));
}

// Choosing a shortcut rebuilds the menu from inside the chosen action.
TEST(QtStatusItemTest, AnActionMayReplaceTheMenu) {
    std::vector<std::string> chosen;
    QtStatusItem status;
    MenuItem rebuild;
    rebuild.title = "Rebuild";
    // sender is read after setMenu has replaced the menu it came from, so the item must stay alive
    // until its action returns.
    rebuild.action = [&](const MenuItem& sender) {
        status.setMenu(sampleMenu(chosen));
        chosen.push_back(sender.title);
    };
    status.setMenu({rebuild});
    status.menu()->actions()[0]->trigger();
    // Runs deferred deletions now, so that objects left for later deletion are gone before the new
    // menu is counted: three items and a separator.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_THAT(chosen, ElementsAre("Rebuild"));
    EXPECT_EQ(status.menu()->actions().size(), 4);
}

TEST(QtStatusItemTest, ImageAndToolTip) {
    QtStatusItem status;
    EXPECT_TRUE(status.setImage("book.closed", "Veltaro"));
    EXPECT_FALSE(status.systemTrayIcon().icon().isNull());
    EXPECT_FALSE(status.setImage("no.such.symbol", "Veltaro"));
    status.setToolTip("Veltaro");
    EXPECT_EQ(status.systemTrayIcon().toolTip(), "Veltaro");
}

TEST(QtStatusItemTest, ShowsAlsoWhenItsImageCannotBeMade) {
    QtStatusItem status;
    // No image was set before, so the icon checked below cannot be one left from an earlier call.
    EXPECT_FALSE(status.setImage("no.such.symbol", "Veltaro"));
    EXPECT_TRUE(status.systemTrayIcon().isVisible());
    EXPECT_FALSE(status.systemTrayIcon().icon().isNull());
}

// A panel 40 high along the bottom, which Qt does not know of: the menu opened at the pointer
// on the panel ends above it, also a submenu.
TEST(QtStatusItemTest, MenusStayClearOfThePanels) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    testing::FakeScreens screens;
    const Rect frame{0, 0, double(screen.width()), double(screen.height())};
    // Here y counts up from the bottom edge, so the usable area starts at 40. On a screen 800 high
    // Qt, counting down, has bottom() 799: the menu is opened at 789, inside the panel, and must
    // end at 759 or higher up.
    screens.all = {Screen{1, frame, {0, 40, frame.width, frame.height - 40}, 1}};
    QtStatusItem status(&screens);
    std::vector<std::string> chosen;
    status.setMenu(sampleMenu(chosen));
    QMenu& menu = *status.menu();
    menu.popup(QPoint(screen.width() / 2, screen.bottom() - 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_LE(menu.geometry().bottom(), screen.bottom() - 40);
    EXPECT_GE(menu.geometry().top(), screen.top());
    menu.hide();
}

// Stops at the first check where a tray exists, as the second would then prove nothing about its
// absence.
TEST(QtStatusBarTest, ItemIsMadeAlsoWithoutATrayHost) {
    // The offscreen platform has no tray; one may appear later.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_NE(QtStatusBar().createStatusItem(), nullptr);
}

} // namespace
} // namespace veltaro
