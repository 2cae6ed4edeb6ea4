#pragma once

#include "ui/popup_page.h"

namespace veltaro {

// The result list as the page of the results state.
class ResultsPage : public PopupPage {
  public:
    ResultsPage(const popup::Results& results, PageContext& context, QWidget* parent);

    void refresh(const PopupModel& model) override;

    ResultList* list() const { return list_; }

  private:
    ResultList* list_;
};

} // namespace veltaro
