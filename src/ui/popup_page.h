#pragma once

#include "app/popup_model.h"
#include "app/popup_view_factory.h"
#include "ui/result_list.h"

#include <QColor>
#include <QWidget>
#include <string>

namespace veltaro {

// What every page of the popup is built from.
struct PageContext {
    PopupModel& model;
    const PopupCallbacks& callbacks;
    QColor tint;
    ResultServices services;
    // How to bind the shortcut's command in the desktop's settings, where the desktop binds
    // it; empty elsewhere.
    std::string shortcutBinding;
};

// The page of one state. It lives while its state is shown and follows the model's changes.
class PopupPage : public QWidget {
  public:
    using QWidget::QWidget;

    virtual void refresh(const PopupModel& model) = 0;
    // A page that scrolls fits any height; the others keep their natural height and are
    // cut at the bottom of a shorter panel.
    virtual bool scrolls() const { return false; }
};

// A new page for the state's kind.
PopupPage* createPage(const State& state, PageContext& context, QWidget* parent);
// Whether the state shows the search bar above its page.
bool showsSearchBar(const State& state);

} // namespace veltaro
