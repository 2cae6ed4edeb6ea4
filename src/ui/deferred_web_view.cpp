/*
 * Until the engine's view exists, load() only remembers the address and reports a start. The first
 * paint queues makeEngineView(), which builds the view, passes its events on and hands it the
 * waiting address. After that, calls go straight to the view.
 */
#include "ui/deferred_web_view.h"

#include "ui/preview_unavailable_notice.h"

#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace veltaro {

DeferredWebView::DeferredWebView(MakeView makeView, QWidget* parent)
    : WebView(parent), makeView_(std::move(makeView)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

std::optional<std::string> DeferredWebView::currentURL() const {
    return view_ ? view_->currentURL() : waiting_;
}

void DeferredWebView::load(const std::string& url) {
    if (view_) {
        view_->load(url);
        return;
    }
    waiting_ = url;
    reportStarted();
}

void DeferredWebView::stop() {
    if (view_) {
        view_->stop();
        return;
    }
    // The view is still made later, but with nothing to load.
    waiting_.reset();
}

// Made in a later turn of the event loop, once what was drawn has gone to the screen.
void DeferredWebView::paintEvent(QPaintEvent*) {
    // Paint events recur; the flag is never cleared, so the view is made only once.
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] { makeEngineView(); });
    }
}

void DeferredWebView::makeEngineView() {
    view_ = makeView_(this);
    if (!view_) {
        layout()->addWidget(previewUnavailableNotice(this));
        waiting_.reset();
        reportFailed();
        return;
    }
    // Set before the load below, so that no report from it is missed.
    view_->setEvents({
        .started = [this] { reportStarted(); },
        .finished = [this] { reportFinished(); },
        .failed = [this] { reportFailed(); },
    });
    layout()->addWidget(view_);
    view_->show();
    if (waiting_) {
        view_->load(*std::exchange(waiting_, std::nullopt));
    }
}

} // namespace veltaro
