#pragma once

#include "platform/status_item.h"

namespace veltaro::testing {

// What the tray item was given; it outlives the item the controller owns.
struct StatusItemRecord {
    bool created = false;
    std::string symbolName;
    std::string imageDescription;
    std::string toolTip;
    Menu menu;
    int menusSet = 0;
};

class FakeStatusItem : public StatusItem {
  public:
    explicit FakeStatusItem(StatusItemRecord& record) : record_(record) {}

    bool setImage(const std::string& symbolName, const std::string& description) override {
        record_.symbolName = symbolName;
        record_.imageDescription = description;
        return true;
    }
    void setToolTip(const std::string& text) override { record_.toolTip = text; }
    void setMenu(Menu menu) override {
        record_.menu = std::move(menu);
        ++record_.menusSet;
    }

  private:
    StatusItemRecord& record_;
};

class FakeStatusBar : public StatusBar {
  public:
    bool hasTray = true;
    StatusItemRecord item;

    std::unique_ptr<StatusItem> createStatusItem() override {
        if (!hasTray) {
            return nullptr;
        }
        item.created = true;
        return std::make_unique<FakeStatusItem>(item);
    }
};

} // namespace veltaro::testing
