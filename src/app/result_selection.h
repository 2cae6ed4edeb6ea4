#pragma once

#include "app/link_opening.h"
#include "core/reference.h"
#include "platform/pasteboard.h"

#include <string>
#include <vector>

namespace veltaro {

// The state of the result list while it is on screen: which reference is shown, whether the
// links were copied and whether the browser could not open the page.
class ResultSelection {
  public:
    explicit ResultSelection(std::vector<Reference> references);

    const std::vector<Reference>& references() const { return references_; }
    // New results while the list stays on screen show their first reference again.
    void setReferences(std::vector<Reference> references);
    void select(const Reference& reference);
    // The chosen reference while it is one of the list, else the first.
    const Reference& shown() const;

    // Every reference's title and address, separated by blank lines.
    std::string copyText() const;
    // Puts copyText() on the clipboard; "Copied" shows once it succeeded.
    void copy(Pasteboard& pasteboard);
    bool copied() const { return copied_; }
    std::string copyButtonTitle() const;

    // Opens the shown reference's page in the browser. After a failed attempt the button
    // says so, and its help tells what to do, until another attempt is made. A failure
    // known only later runs `failedLater`, for the button to follow.
    void openInBrowser(Workspace& workspace, std::function<void()> failedLater);
    bool browserFailed() const { return browser_.failed(); }
    std::string browserButtonTitle() const;
    std::string browserButtonHelp() const;

  private:
    std::vector<Reference> references_;
    std::optional<Reference> selected_;
    bool copied_ = false;
    LinkOpening browser_;
};

} // namespace veltaro
