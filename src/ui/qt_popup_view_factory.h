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
    QtPopupViewFactory(QColor tint, ResultServices services, PanelWindowSystem& windowSystem,
                       std::string shortcutBinding = {});

    std::unique_ptr<PopupWindow> createPopup(PopupModel& model, PopupCallbacks callbacks) override;

  private:
    QColor tint_;
    ResultServices services_;
    PanelWindowSystem& windowSystem_;
    std::string shortcutBinding_;
};

} // namespace veltaro
