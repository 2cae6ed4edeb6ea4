#pragma once

#include "app/popup_model.h"
#include "app/popup_view_factory.h"
#include "ui/popup_page.h"

#include <QColor>
#include <QWidget>

namespace veltaro {

class PopupHeader;
class SearchBar;

// The popup's card: the header, then the search bar with the page of the state, or a
// scrolling page in their place. It is drawn again from the model at every change.
class PopupView : public QWidget {
  public:
    PopupView(PopupModel& model, PopupCallbacks callbacks, QColor tint, ResultServices services,
              QWidget* parent = nullptr);
    ~PopupView() override;

    // Shown on the setup page where the desktop binds the shortcut (pages made from now on).
    void setShortcutBinding(std::string text) { context_.shortcutBinding = std::move(text); }

    PopupHeader* header() const { return header_; }
    SearchBar* searchBar() const { return searchBar_; }
    PopupPage* page() const { return page_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();
    void applyFocus(bool focused);

    PopupModel& model_;
    PopupCallbacks callbacks_;
    PageContext context_;
    Observable::Subscription subscription_;

    PopupHeader* header_;
    SearchBar* searchBar_;
    QWidget* searchDivider_;
    QWidget* pageHost_;
    PopupPage* page_ = nullptr;
    std::size_t pageKind_ = std::variant_npos;
    bool focusSearch_;
};

} // namespace veltaro
