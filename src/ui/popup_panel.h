#pragma once

#include "platform/panel_window_system.h"
#include "platform/popup_window.h"

#include <QWidget>

namespace veltaro {

// The floating popup window: frameless, above other windows on every desktop, out of the
// task bar, pager and window switcher. It shows without taking the focus and takes it only
// when asked to. Frames are in the global space with the origin at the lower left.
class PopupPanel : public QWidget, public PopupWindow {
  public:
    // Takes the view as the panel's whole content.
    PopupPanel(QWidget* view, PanelWindowSystem& windowSystem);

    bool isVisible() override;
    bool isKeyWindow() override;
    Rect frame() override;
    void setFrame(Rect frame) override;
    void orderFrontRegardless() override;
    void makeKeyWindow() override;
    void orderOut() override;

    // Takes the shown panel off the screen for a screen grab (false when it was not shown).
    // Meanwhile it counts as shown, and orders to show it or give it the focus wait for
    // resume(), which puts it back unless it was ordered out.
    bool suspend();
    void resume();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void fitShape();

    PanelWindowSystem& windowSystem_;
    // Where setFrame() put the panel, in Qt's pixels.
    QPoint placed_;
    bool suspended_ = false;
    bool activateOnResume_ = false;
};

} // namespace veltaro
