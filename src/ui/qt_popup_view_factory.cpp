/*
 * Turns a model and its callbacks into a popup window: a new view gets the kept tint, services and
 * shortcut text, then goes into a panel. The window system and the services are held by reference,
 * so they must outlive the factory.
 */
#include "ui/qt_popup_view_factory.h"

#include "ui/popup_panel.h"
#include "ui/popup_view.h"

namespace veltaro {

QtPopupViewFactory::QtPopupViewFactory(QColor tint, ResultServices services,
                                       PanelWindowSystem& windowSystem, std::string shortcutBinding)
    : tint_(tint), services_(services), windowSystem_(windowSystem),
      shortcutBinding_(std::move(shortcutBinding)) {}

std::unique_ptr<PopupWindow> QtPopupViewFactory::createPopup(PopupModel& model,
                                                             PopupCallbacks callbacks) {
    auto* view = new PopupView(model, std::move(callbacks), tint_, services_);
    view->setShortcutBinding(shortcutBinding_);
    return std::make_unique<PopupPanel>(view, windowSystem_);
}

} // namespace veltaro
