#pragma once

#include "platform/status_item.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <memory>

namespace veltaro {

// The tray icon with its menu. Clicking the icon opens the menu too, as the context menu
// alone would need the secondary button on some panels.
class QtStatusItem : public StatusItem {
  public:
    QtStatusItem();

    bool setImage(const std::string& symbolName,
                  const std::string& accessibilityDescription) override;
    void setToolTip(const std::string& text) override;
    void setMenu(Menu menu) override;

    QSystemTrayIcon& systemTrayIcon() { return tray_; }
    QMenu* menu() const { return menu_.get(); }

  private:
    QSystemTrayIcon tray_;
    std::unique_ptr<QMenu> menu_;
};

// Makes tray icons; one made before a tray host runs docks when a host appears.
class QtStatusBar : public StatusBar {
  public:
    std::unique_ptr<StatusItem> createStatusItem() override;
};

} // namespace veltaro
