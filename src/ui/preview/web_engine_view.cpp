// The page preview's web engine, built as a plugin of its own and loaded on first use.

#include "ui/web_view.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace veltaro {

namespace {

// One off-the-record profile for the process: the engine's cache stays in memory, so no
// page the user looked up is kept on disk.
QWebEngineProfile& previewProfile() {
    static auto* profile = new QWebEngineProfile(QCoreApplication::instance());
    return *profile;
}

class WebEngineView : public WebView {
  public:
    explicit WebEngineView(QWidget* parent) : WebView(parent), view_(new QWebEngineView(this)) {
        view_->setPage(new QWebEnginePage(&previewProfile(), view_));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        connect(view_, &QWebEngineView::loadStarted, this, [this] { reportStarted(); });
        connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (ok) {
                reportFinished();
            } else {
                reportFailed();
            }
        });
    }

    std::optional<std::string> currentURL() const override {
        const QUrl url = view_->url();
        if (url.isEmpty()) {
            return std::nullopt;
        }
        return url.toString(QUrl::FullyEncoded).toStdString();
    }

    void load(const std::string& url) override {
        view_->load(QWebEngineHttpRequest(QUrl(QString::fromStdString(url))));
    }

    void stop() override { view_->stop(); }

  private:
    QWebEngineView* view_;
};

} // namespace

} // namespace veltaro

extern "C" Q_DECL_EXPORT veltaro::WebView* veltaroCreateWebView(QWidget* parent) {
    return new veltaro::WebEngineView(parent);
}
