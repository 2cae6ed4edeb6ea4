#pragma once

#include "ui/popup_page.h"

class QScrollArea;
class QVBoxLayout;

namespace veltaro {

// A page that scrolls vertically in place of the search bar and the state's page. Content a
// few pixels taller than the page takes them from its bottom padding rather than scrolling.
class ScrollingPage : public PopupPage {
  public:
    ScrollingPage(int padding, int spacing, QWidget* parent);

    bool scrolls() const override { return true; }

  protected:
    // The column the page's content goes into.
    QVBoxLayout& column() { return *column_; }
    QWidget& content() { return *content_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fitBottomPadding();

    int padding_;
    QScrollArea* scroll_;
    QWidget* content_;
    QVBoxLayout* column_;
};

} // namespace veltaro
