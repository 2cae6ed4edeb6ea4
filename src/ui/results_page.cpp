/*
 * Fills a page with one result list, edge to edge, and hands it new references on refresh instead
 * of building another.
 */
#include "ui/results_page.h"

#include <QVBoxLayout>

namespace veltaro {

ResultsPage::ResultsPage(const popup::Results& results, PageContext& context, QWidget* parent)
    : PopupPage(parent),
      list_(new ResultList(results.references, context.tint, context.services, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
}

// In a state other than results, the list keeps its last references.
void ResultsPage::refresh(const PopupModel& model) {
    if (const auto* results = std::get_if<popup::Results>(&model.state())) {
        list_->setReferences(results->references);
    }
}

} // namespace veltaro
