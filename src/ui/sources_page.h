#pragma once

#include "ui/scrolling_page.h"

#include <vector>

class QLabel;

namespace veltaro {

// About and privacy: what Veltaro holds, the two sites, and what leaves the computer.
class SourcesPage : public ScrollingPage {
  public:
    SourcesPage(PageContext& context, QWidget* parent);

    void refresh(const PopupModel&) override {}

    const std::vector<QLabel*>& links() const { return links_; }
    const std::vector<QLabel*>& paragraphs() const { return paragraphs_; }

  private:
    QLabel* paragraph(const QString& text);

    std::vector<QLabel*> links_;
    std::vector<QLabel*> paragraphs_;
};

} // namespace veltaro
