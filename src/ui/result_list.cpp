/*
 * Shows one selected reference at a time, with the selection object as the single source for the
 * title, the button texts and the previewed address. Clicks on references, copy and browser change
 * the selection first and then call refresh, which writes the whole state back into the widgets.
 * Loading changes arrive through the subscription to the preview model and end in the same
 * refresh. A new set of references also rebuilds the row of buttons before that.
 */
#include "ui/result_list.h"

#include "platform/workspace.h"
#include "ui/elided_label.h"
#include "ui/page_preview_pane.h"
#include "ui/spinner.h"
#include "ui/style.h"
#include "ui/symbols.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace veltaro {

namespace {

// A row that scrolls sideways without scroll bars, also with a vertical wheel.
class SidewaysScrollArea : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;

  protected:
    // A sideways delta wins over a vertical one. A usual wheel notch of 120 moves the row by 60
    // pixels, and a positive delta moves it toward the start; the scroll bar clamps the value at
    // both ends.
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        const int step = delta.x() != 0 ? delta.x() : delta.y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step / 2);
        event->accept();
    }
};

} // namespace

ResultList::ResultList(std::vector<Reference> references, QColor tint, ResultServices services,
                       QWidget* parent)
    : QWidget(parent), selection_(std::move(references)), tint_(tint), services_(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    row_ = new SidewaysScrollArea(this);
    row_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row_->setFrameShape(QFrame::NoFrame);
    row_->setWidgetResizable(true);
    row_->viewport()->setAutoFillBackground(false);
    auto* rowContent = new QWidget(row_);
    rowLayout_ = new QHBoxLayout(rowContent);
    rowLayout_->setContentsMargins(17, 8, 17, 8);
    rowLayout_->setSpacing(6);
    row_->setWidget(rowContent);
    // The card's material shows through; setWidget turns the fill on.
    rowContent->setAutoFillBackground(false);
    layout->addWidget(row_);
    rowDivider_ = divider(this);
    layout->addWidget(rowDivider_);

    preview_ =
        new PagePreviewPane(selection_.shown().url(), previewModel_, services_.webViews, this);
    layout->addWidget(preview_, 1);
    layout->addWidget(divider(this));

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(14, 8, 14, 8);
    toolbar->setSpacing(8);
    title_ = new ElidedLabel(this);
    title_->setFont(styledFont(TextStyle::caption, QFont::Medium));
    toolbar->addWidget(title_, 1);
    spinner_ = new Spinner(12, this);
    toolbar->addWidget(spinner_);
    toolbar->addStretch(0);
    copy_ = new QPushButton(this);
    styleBordered(*copy_, primaryColor(*this), ControlSize::small);
    connect(copy_, &QPushButton::clicked, this, [this] {
        selection_.copy(services_.pasteboard);
        refresh();
    });
    toolbar->addWidget(copy_);
    browser_ = new QPushButton(this);
    styleProminent(*browser_, tint_, ControlSize::small);
    connect(browser_, &QPushButton::clicked, this, [this] {
        // Refreshed right after the call and again from the callback, so the button follows the
        // selection's state at both moments.
        selection_.openInBrowser(services_.workspace, [this] { refresh(); });
        refresh();
    });
    toolbar->addWidget(browser_);
    layout->addLayout(toolbar);

    // Subscribed last, because refresh touches the title, spinner and both buttons, which must
    // exist by then.
    previewSubscription_ = previewModel_.subscribe([this] { refresh(); });
    rebuildReferenceRow();
    refresh();
}

// Unsubscribing comes first, so nothing the preview reports while it is deleted can call refresh
// on a list being torn down.
ResultList::~ResultList() {
    previewModel_.unsubscribe(previewSubscription_);
    // The preview reports to previewModel_, which goes before the child widgets do.
    delete preview_;
}

void ResultList::setReferences(std::vector<Reference> references) {
    // An equal list leaves the selection, the buttons and the row's scroll position untouched.
    if (references == selection_.references()) {
        return;
    }
    selection_.setReferences(std::move(references));
    rebuildReferenceRow();
    refresh();
}

void ResultList::rebuildReferenceRow() {
    // A layout item does not own its widget, so both are deleted. The stretch at the end has no
    // widget, and deleting null does nothing.
    while (QLayoutItem* item = rowLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Cleared before the early return below: refresh would otherwise style buttons that are
    // already deleted.
    referenceButtons_.clear();
    const auto& references = selection_.references();
    const bool several = references.size() >= 2;
    row_->setVisible(several);
    rowDivider_->setVisible(several);
    if (!several) {
        return;
    }
    for (const auto& reference : references) {
        auto* button = new QPushButton(qtText(reference.title()), row_->widget());
        // The reference is captured by value, since setReferences may replace the list it comes
        // from.
        connect(button, &QPushButton::clicked, this, [this, reference] {
            selection_.select(reference);
            refresh();
        });
        rowLayout_->addWidget(button);
        // A layout shows the buttons it takes only in a later turn of the event loop, and
        // measures without the hidden ones: the row's height is taken at once.
        button->show();
        referenceButtons_.push_back(button);
    }
    rowLayout_->addStretch(1);
}

void ResultList::refresh() {
    const Reference& shown = selection_.shown();
    const auto& references = selection_.references();
    // Button i belongs to reference i, which holds because the row is rebuilt in list order after
    // each change of the references. With fewer than two references there are no buttons and the
    // loop does nothing.
    for (std::size_t i = 0; i < referenceButtons_.size(); ++i) {
        const bool isShown = references[i] == shown;
        styleBordered(*referenceButtons_[i], isShown ? tint_ : secondaryColor(*this),
                      ControlSize::small);
    }
    // As tall as the styled buttons with the row's margins.
    if (!referenceButtons_.empty()) {
        // Measured after the loop above, as styling can change the height of the buttons.
        row_->setFixedHeight(rowLayout_->sizeHint().height());
    }
    title_->setText(qtText(shown.title()));
    spinner_->setVisible(previewModel_.isLoading());
    copy_->setText(qtText(selection_.copyButtonTitle()));
    copy_->setIcon(
        symbolIcon(selection_.copied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                   primaryColor(*this), 12));
    browser_->setText(qtText(selection_.browserButtonTitle()));
    browser_->setIcon(symbolIcon(selection_.browserFailed()
                                     ? QStringLiteral("xmark")
                                     : QStringLiteral("arrow.up.right.square"),
                                 Qt::white, 12));
    browser_->setToolTip(qtText(selection_.browserButtonHelp()));
    // Reached on every refresh, also one that the preview model set off, so the pane often gets
    // the address it already has.
    preview_->update(shown.url());
}

} // namespace veltaro
