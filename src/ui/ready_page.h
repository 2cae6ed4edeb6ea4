#pragma once

#include "ui/popup_page.h"

#include <vector>

class QPushButton;

namespace veltaro {

class ActionsRow;

// The start page: a heading, where references open, two examples and the actions row.
class ReadyPage : public PopupPage {
  public:
    ReadyPage(PageContext& context, QWidget* parent);

    void refresh(const PopupModel& model) override;

    const std::vector<QPushButton*>& examples() const { return examples_; }
    const ActionsRow* actions() const { return actions_; }

  private:
    std::vector<QPushButton*> examples_;
    ActionsRow* actions_;
};

} // namespace veltaro
