#include "ui/scrolling_page.h"

#include "ui/style.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace veltaro {

ScrollingPage::ScrollingPage(int padding, int spacing, QWidget* parent) : PopupPage(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget(scroll_);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(spacing);
    column_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(content_);
    // The card's material shows through; setWidget turns the fill on.
    content_->setAutoFillBackground(false);
    scroll_->verticalScrollBar()->setStyleSheet(thinScrollBarStyle(*this));
    layout->addWidget(scroll_);
}

} // namespace veltaro
