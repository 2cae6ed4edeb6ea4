#pragma once

#include "app/link_opening.h"
#include "ui/scrolling_page.h"

#include <string>
#include <vector>

class QLabel;

namespace veltaro {

// About and privacy: what Veltaro holds, the two sites, and what leaves the computer. A site
// that no browser could open is named under the links.
class SourcesPage : public ScrollingPage {
  public:
    SourcesPage(PageContext& context, QWidget* parent);

    void refresh(const PopupModel&) override {}

    const std::vector<QLabel*>& links() const { return links_; }
    const std::vector<QLabel*>& paragraphs() const { return paragraphs_; }
    // Shown while the latest link could not be opened.
    const QLabel* openFailure() const { return openFailure_; }

  private:
    QLabel* paragraph(const QString& text);
    void openLink(const std::string& url);
    void showOpening();

    Workspace& workspace_;
    LinkOpening opening_;
    std::vector<QLabel*> links_;
    std::vector<QLabel*> paragraphs_;
    QLabel* openFailure_;
};

} // namespace veltaro
