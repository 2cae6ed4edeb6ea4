#include "ui/qt_popup_view_factory.h"

#include "ui/popup_panel.h"
#include "ui/popup_view.h"

namespace veltaro {

QtPopupViewFactory::QtPopupViewFactory(QColor tint, ResultServices services,
                                       PanelWindowSystem& windowSystem)
    : tint_(tint), services_(services), windowSystem_(windowSystem) {}

std::unique_ptr<PopupWindow> QtPopupViewFactory::createPopup(PopupModel& model,
                                                             PopupCallbacks callbacks) {
    return std::make_unique<PopupPanel>(
        new PopupView(model, std::move(callbacks), tint_, services_), windowSystem_);
}

} // namespace veltaro
