#pragma once

#include "ui/popup_page.h"

class QLabel;

namespace veltaro {

class ActionsRow;

// An outcome explained in a title and a detail line, with the actions row.
class MessagePage : public PopupPage {
  public:
    MessagePage(const PopupCallbacks& callbacks, QWidget* parent);

    void refresh(const PopupModel& model) override;

    const ActionsRow* actions() const { return actions_; }

  private:
    QLabel* title_;
    QLabel* detail_;
    ActionsRow* actions_;
};

} // namespace veltaro
