#pragma once

#include "app/popup_view_factory.h"
#include "platform/panel_window_system.h"
#include "ui/result_list.h"

#include <QColor>

namespace veltaro {

// Builds the popup panel around the popup view.
class QtPopupViewFactory : public PopupViewFactory {
  public:
    // shortcutBinding: what the setup page says of binding the shortcut, where the desktop
    // binds it.
    // openGLFromTheStart: the panel composes through OpenGL from its first showing, where
    // making its window anew for the first preview would count as the user leaving it (a
    // Wayland compositor reports another window active and the popup closes).
    QtPopupViewFactory(QColor tint, ResultServices services, PanelWindowSystem& windowSystem,
                       std::string shortcutBinding = {}, bool openGLFromTheStart = false);

    std::unique_ptr<PopupWindow> createPopup(PopupModel& model, PopupCallbacks callbacks) override;

  private:
    QColor tint_;
    ResultServices services_;
    PanelWindowSystem& windowSystem_;
    std::string shortcutBinding_;
    bool openGLFromTheStart_;
};

} // namespace veltaro
