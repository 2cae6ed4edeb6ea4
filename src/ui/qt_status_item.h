#pragma once

#include "platform/screens.h"
#include "platform/status_item.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <memory>

namespace veltaro {

// The tray icon with its menu. Clicking the icon opens the menu too, as the context menu
// alone would need the secondary button on some panels.
class QtStatusItem : public StatusItem {
  public:
    // screens: where the menus are kept inside the visible area; none keeps Qt's placement.
    explicit QtStatusItem(Screens* screens = nullptr);

    bool setImage(const std::string& symbolName,
                  const std::string& accessibilityDescription) override;
    void setToolTip(const std::string& text) override;
    void setMenu(Menu menu) override;

    QSystemTrayIcon& systemTrayIcon() { return tray_; }
    QMenu* menu() const { return menu_.get(); }

  private:
    QSystemTrayIcon tray_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QObject> menuPlacement_;
};

// Makes tray icons; one made before a tray host runs docks when a host appears.
class QtStatusBar : public StatusBar {
  public:
    std::unique_ptr<StatusItem> createStatusItem() override;
    // The items made from now on keep their menus inside the screens' visible areas.
    void keepMenusWithin(Screens& screens) { screens_ = &screens; }

  private:
    Screens* screens_ = nullptr;
};

} // namespace veltaro
