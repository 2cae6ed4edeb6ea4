/*
 * Keeps the result list's choice and derives the button texts from the outcome of copying and
 * opening. The choice is stored as a value and looked up in the list when needed, so it can
 * outlive a list that held it.
 */
#include "app/result_selection.h"

#include <algorithm>

namespace veltaro {

ResultSelection::ResultSelection(std::vector<Reference> references)
    : references_(std::move(references)) {
    if (!references_.empty()) {
        selected_ = references_.front();
    }
}

void ResultSelection::setReferences(std::vector<Reference> references) {
    // An equal list changes nothing, so handing over the same results again keeps the user's
    // choice.
    if (references == references_) {
        return;
    }
    references_ = std::move(references);
    selected_.reset();
    if (!references_.empty()) {
        selected_ = references_.front();
    }
}

void ResultSelection::select(const Reference& reference) { selected_ = reference; }

// The list must not be empty, as front() would be undefined. The result points into references_
// and is invalid after setReferences() replaces the list.
const Reference& ResultSelection::shown() const {
    if (selected_) {
        auto found = std::find(references_.begin(), references_.end(), *selected_);
        if (found != references_.end()) {
            return *found;
        }
    }
    return references_.front();
}

std::string ResultSelection::copyText() const {
    std::string text;
    for (const auto& reference : references_) {
        // The blank line goes before each block but the first, so the text ends with the last
        // address.
        if (!text.empty()) {
            text += "\n\n";
        }
        text += reference.title() + "\n" + reference.url();
    }
    return text;
}

// A later copy that fails takes "Copied" back.
void ResultSelection::copy(Pasteboard& pasteboard) { copied_ = pasteboard.setPlainText(copyText()); }

std::string ResultSelection::copyButtonTitle() const {
    if (copied_) {
        return "Copied";
    }
    return references_.size() == 1 ? "Copy Link" : "Copy Links";
}

void ResultSelection::openInBrowser(Workspace& workspace, std::function<void()> failedLater) {
    browser_.open(workspace, shown().url(), std::move(failedLater));
}

std::string ResultSelection::browserButtonTitle() const {
    return browserFailed() ? "Not Opened" : "Browser";
}

std::string ResultSelection::browserButtonHelp() const {
    return browserFailed() ? "No browser could open the page. Copy the link instead." : "";
}

} // namespace veltaro
