#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltaro {

struct MenuItem {
    enum class Kind { action, separator };

    Kind kind = Kind::action;
    std::string title;
    // Called with the item itself when it is chosen; none for an item without an action.
    std::function<void(const MenuItem& sender)> action;
    std::optional<std::string> representedObject;
    bool checked = false;
    std::vector<MenuItem> submenu;

    static MenuItem separatorItem() {
        MenuItem item;
        item.kind = Kind::separator;
        return item;
    }
};

using Menu = std::vector<MenuItem>;

// The application's item in the panel's notification area (the tray). Main thread.
class StatusItem {
  public:
    virtual ~StatusItem() = default;

    // Sets the icon from a named symbol; false when the image cannot be made.
    virtual bool setImage(const std::string& symbolName,
                          const std::string& accessibilityDescription) = 0;
    virtual void setToolTip(const std::string& text) = 0;
    // Replaces the item's menu.
    virtual void setMenu(Menu menu) = 0;
};

class StatusBar {
  public:
    virtual ~StatusBar() = default;

    // A new item; none when the desktop has no place for it.
    virtual std::unique_ptr<StatusItem> createStatusItem() = 0;
};

} // namespace veltaro
