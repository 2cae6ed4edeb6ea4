#include "ui/page_preview_pane.h"

#include "ui/preview_unavailable_notice.h"
#include "ui/web_view.h"
#include "ui/web_view_provider.h"

#include <QVBoxLayout>

namespace veltaro {

PagePreviewPane::PagePreviewPane(const std::string& url, PreviewModel& model,
                                 WebViewProvider& provider, QWidget* parent,
                                 std::chrono::milliseconds loadTimeout)
    : QWidget(parent), coordinator_(model), view_(provider.createWebView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!view_) {
        layout->addWidget(previewUnavailableNotice(this));
        return;
    }
    layout->addWidget(view_);
    timeout_.setSingleShot(true);
    timeout_.setInterval(loadTimeout);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        view_->stop();
        coordinator_.didFailNavigation();
    });
    view_->setEvents({
        .started = [this] { post(&PreviewCoordinator::didStartNavigation); },
        .finished = [this] { post(&PreviewCoordinator::didFinishNavigation); },
        .failed = [this] { post(&PreviewCoordinator::didFailNavigation); },
    });
    // The first load is not recorded as a request: see PreviewCoordinator::shouldLoad.
    view_->load(url);
}

void PagePreviewPane::update(const std::string& url) {
    if (view_ && coordinator_.shouldLoad(view_->currentURL(), url)) {
        view_->load(url);
    }
}

// The engine reports from inside its own call chain; the model changes in a later turn of
// the event loop, and not at all once the pane is gone.
void PagePreviewPane::post(void (PreviewCoordinator::*event)()) {
    const bool starts = event == &PreviewCoordinator::didStartNavigation;
    QMetaObject::invokeMethod(
        this,
        [this, event, starts] {
            // Each navigation, also one started inside the page, gets the whole timeout.
            if (starts) {
                timeout_.start();
            } else {
                timeout_.stop();
            }
            (coordinator_.*event)();
        },
        Qt::QueuedConnection);
}

} // namespace veltaro
