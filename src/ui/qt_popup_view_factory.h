#pragma once

#include "app/popup_view_factory.h"
#include "platform/panel_window_system.h"
#include "ui/result_list.h"

#include <QColor>

namespace veltaro {

// Builds the popup panel around the popup view.
class QtPopupViewFactory : public PopupViewFactory {
  public:
    QtPopupViewFactory(QColor tint, ResultServices services, PanelWindowSystem& windowSystem);

    std::unique_ptr<PopupWindow> createPopup(PopupModel& model, PopupCallbacks callbacks) override;

  private:
    QColor tint_;
    ResultServices services_;
    PanelWindowSystem& windowSystem_;
};

} // namespace veltaro
