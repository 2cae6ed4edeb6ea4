#pragma once

#include "app/popup_view_factory.h"

#include <vector>

namespace veltaro::testing {

// What the popup window was asked to do; it outlives the window the controller owns.
struct PopupRecord {
    bool visible = false;
    bool key = false;
    Rect frame;
    std::vector<Rect> frames;
    int orderFrontCount = 0;
    int makeKeyCount = 0;
    int orderOutCount = 0;
};

class FakePopupWindow : public PopupWindow {
  public:
    explicit FakePopupWindow(PopupRecord& record) : record_(record) {}

    bool isVisible() override { return record_.visible; }
    bool isKeyWindow() override { return record_.key; }
    Rect frame() override { return record_.frame; }
    void setFrame(Rect frame) override {
        record_.frame = frame;
        record_.frames.push_back(frame);
    }
    void orderFrontRegardless() override {
        record_.visible = true;
        ++record_.orderFrontCount;
    }
    void makeKeyWindow() override {
        record_.key = true;
        ++record_.makeKeyCount;
    }
    void orderOut() override {
        record_.visible = false;
        record_.key = false;
        ++record_.orderOutCount;
    }

  private:
    PopupRecord& record_;
};

// Builds fake windows and hands the tests the popup's callbacks.
class FakePopupViewFactory : public PopupViewFactory {
  public:
    PopupRecord window;
    PopupCallbacks callbacks;
    int created = 0;

    std::unique_ptr<PopupWindow> createPopup(PopupModel&, PopupCallbacks given) override {
        ++created;
        callbacks = std::move(given);
        return std::make_unique<FakePopupWindow>(window);
    }
};

} // namespace veltaro::testing
