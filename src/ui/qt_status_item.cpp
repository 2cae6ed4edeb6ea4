#include "ui/qt_status_item.h"

#include "platform/common/coordinates.h"
#include "ui/style.h"
#include "ui/symbols.h"

#include <QCursor>
#include <QEvent>
#include <algorithm>

namespace veltaro {

namespace {

// Keeps a menu inside the visible area of the screen it opens on, clear of the panels: with
// more than one monitor, Qt keeps it only inside the screen's whole frame, and a menu opened
// from a tray at the bottom then covers the panel. The show event comes before the menu's
// window is mapped.
class MenuPlacement : public QObject {
  public:
    explicit MenuPlacement(Screens& screens) : screens_(screens) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        const auto space = GlobalSpace::current();
        if (menu && event->type() == QEvent::Show && space) {
            const QRect box = menu->geometry();
            const Point corner = space->fromQtPixel(box.topLeft());
            for (const Screen& screen : screens_.screens()) {
                if (screen.frame.contains(corner)) {
                    const QRect area = space->toQt(screen.visibleFrame).toRect();
                    menu->move(std::clamp(box.x(), area.left(), area.right() + 1 - box.width()),
                               std::clamp(box.y(), area.top(), area.bottom() + 1 - box.height()));
                    break;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    Screens& screens_;
};

// Every action holds the whole menu value, so an action that replaces the menu still runs on
// an item that is alive.
void addItems(QMenu& menu, const std::shared_ptr<const Menu>& root, const Menu& items,
              QObject* placement) {
    if (placement) {
        menu.installEventFilter(placement);
    }
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::separator) {
            menu.addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* submenu = menu.addMenu(qtText(item.title));
            addItems(*submenu, root, item.submenu, placement);
            continue;
        }
        QAction* action = menu.addAction(qtText(item.title));
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.action) {
            QObject::connect(action, &QAction::triggered, action,
                             [root, &item] { item.action(item); });
        } else {
            action->setEnabled(false);
        }
    }
}

} // namespace

// The item shows from the start, with a placeholder until its image is set: one whose image
// cannot be made still gives the menu.
QtStatusItem::QtStatusItem(Screens* screens)
    : menuPlacement_(screens ? std::make_unique<MenuPlacement>(*screens) : nullptr) {
    tray_.setIcon(placeholderTrayIcon());
    tray_.show();
    QObject::connect(&tray_, &QSystemTrayIcon::activated, &tray_,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && menu_) {
                             menu_->popup(QCursor::pos());
                         }
                     });
}

bool QtStatusItem::setImage(const std::string& symbolName, const std::string&) {
    // The tray shows the tool tip as the item's name; the description has no other place.
    const QIcon icon = veltaro::trayIcon(qtText(symbolName));
    if (icon.isNull()) {
        return false;
    }
    tray_.setIcon(icon);
    return true;
}

void QtStatusItem::setToolTip(const std::string& text) {
    tray_.setToolTip(qtText(text));
}

void QtStatusItem::setMenu(Menu menu) {
    auto root = std::make_shared<const Menu>(std::move(menu));
    auto newMenu = std::make_unique<QMenu>();
    addItems(*newMenu, root, *root, menuPlacement_.get());
    tray_.setContextMenu(newMenu.get());
    // The old menu may be the one whose action is running now.
    if (menu_) {
        menu_.release()->deleteLater();
    }
    menu_ = std::move(newMenu);
}

// Made also while no tray host runs: at login the panel often starts after Veltaro, and the
// icon docks once a tray appears.
std::unique_ptr<StatusItem> QtStatusBar::createStatusItem() {
    return std::make_unique<QtStatusItem>(screens_);
}

} // namespace veltaro
