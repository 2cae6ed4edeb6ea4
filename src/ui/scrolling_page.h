#pragma once

#include "ui/popup_page.h"

class QScrollArea;
class QVBoxLayout;

namespace veltaro {

// A page that scrolls vertically in place of the search bar and the state's page.
class ScrollingPage : public PopupPage {
  public:
    ScrollingPage(int padding, int spacing, QWidget* parent);

    bool scrolls() const override { return true; }

  protected:
    // The column the page's content goes into.
    QVBoxLayout& column() { return *column_; }
    QWidget& content() { return *content_; }

  private:
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;
};

} // namespace veltaro
