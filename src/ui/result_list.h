#pragma once

#include "app/page_preview.h"
#include "app/result_selection.h"

#include <QColor>
#include <QWidget>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace veltaro {

class ElidedLabel;
class PagePreviewPane;
class Pasteboard;
class Spinner;
class WebViewProvider;
class Workspace;

// What the result list acts on beyond its references.
struct ResultServices {
    Pasteboard& pasteboard;
    Workspace& workspace;
    WebViewProvider& webViews;
};

// The page of the results: a row of reference buttons for two or more, the preview of the
// shown reference, and a toolbar with its title, the loading spinner, copy and browser.
class ResultList : public QWidget {
  public:
    ResultList(std::vector<Reference> references, QColor tint, ResultServices services,
               QWidget* parent = nullptr);
    ~ResultList() override;

    // New results while the list stays on screen.
    void setReferences(std::vector<Reference> references);

    const ResultSelection& selection() const { return selection_; }
    const std::vector<QPushButton*>& referenceButtons() const { return referenceButtons_; }
    QScrollArea* referenceRow() const { return row_; }
    PagePreviewPane* preview() const { return preview_; }
    const ElidedLabel* titleLabel() const { return title_; }
    const Spinner* spinner() const { return spinner_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* browserButton() const { return browser_; }

  private:
    void rebuildReferenceRow();
    void refresh();

    ResultSelection selection_;
    PreviewModel previewModel_;
    Observable::Subscription previewSubscription_;
    QColor tint_;
    ResultServices services_;

    QScrollArea* row_;
    QWidget* rowDivider_;
    QHBoxLayout* rowLayout_;
    std::vector<QPushButton*> referenceButtons_;
    PagePreviewPane* preview_;
    ElidedLabel* title_;
    Spinner* spinner_;
    QPushButton* copy_;
    QPushButton* browser_;
};

} // namespace veltaro
