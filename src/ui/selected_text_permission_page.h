#pragma once

#include "ui/popup_page.h"

class QPushButton;

namespace veltaro {

// Asks for the permission that reading selected text needs.
class SelectedTextPermissionPage : public PopupPage {
  public:
    SelectedTextPermissionPage(PageContext& context, QWidget* parent);

    void refresh(const PopupModel& model) override;

    QPushButton* allowButton() const { return allow_; }

  private:
    QPushButton* allow_;
};

} // namespace veltaro
