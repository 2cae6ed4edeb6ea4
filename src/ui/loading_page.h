#pragma once

#include "ui/popup_page.h"

class QLabel;

namespace veltaro {

// A spinner with the text of the work in progress.
class LoadingPage : public PopupPage {
  public:
    explicit LoadingPage(QWidget* parent);

    void refresh(const PopupModel& model) override;

  private:
    QLabel* text_;
};

} // namespace veltaro
