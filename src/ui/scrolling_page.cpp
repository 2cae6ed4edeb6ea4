#include "ui/scrolling_page.h"

#include "ui/style.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace veltaro {

namespace {

// The content's height is the one it needs at the viewport's width: the minimum of wrapping
// lines, measured at whatever width they had last, would make it taller than that.
class ScrollContent : public QWidget {
  public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return {0, 0}; }
};

} // namespace

ScrollingPage::ScrollingPage(int padding, int spacing, QWidget* parent)
    : PopupPage(parent), padding_(padding) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new ScrollContent(scroll_);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(spacing);
    column_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(content_);
    // The card's material shows through; setWidget turns the fill on.
    content_->setAutoFillBackground(false);
    scroll_->verticalScrollBar()->setStyleSheet(thinScrollBarStyle(*this));
    layout->addWidget(scroll_);
    scroll_->installEventFilter(this);
    content_->installEventFilter(this);
}

bool ScrollingPage::eventFilter(QObject* watched, QEvent* event) {
    const bool resized = watched == scroll_ && event->type() == QEvent::Resize;
    const bool relaid = watched == content_ && event->type() == QEvent::LayoutRequest;
    if (resized || relaid) {
        fitBottomPadding();
    }
    return PopupPage::eventFilter(watched, event);
}

void ScrollingPage::fitBottomPadding() {
    // Measured with the full padding, at the width the content has without a scroll bar. The
    // page decides about the scroll bar itself: the scroll area would measure at the width
    // left beside a scroll bar it shows already, and keep it.
    const QMargins full(padding_, padding_, padding_, padding_);
    QMargins margins = full;
    column_->setContentsMargins(full);
    const int width = scroll_->width();
    const int natural = column_->hasHeightForWidth() ? column_->totalHeightForWidth(width)
                                                     : column_->totalSizeHint().height();
    const int overflow = natural - scroll_->height();
    if (overflow > 0 && overflow <= padding_) {
        margins.setBottom(padding_ - overflow);
    }
    column_->setContentsMargins(margins);
    scroll_->setVerticalScrollBarPolicy(overflow > padding_ ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
}

} // namespace veltaro
