#pragma once

#include "app/page_preview.h"

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <string>

namespace veltaro {

class WebView;
class WebViewProvider;

// The live preview of the shown reference's page. It loads `url` at once, then loads a new
// address only as PreviewCoordinator decides, and ends a load that has not finished after
// the timeout.
class PagePreviewPane : public QWidget {
  public:
    PagePreviewPane(const std::string& url, PreviewModel& model, WebViewProvider& provider,
                    QWidget* parent = nullptr,
                    std::chrono::milliseconds loadTimeout = std::chrono::seconds(60));

    void update(const std::string& url);
    // None when no web engine could be loaded; the pane then says so.
    WebView* webView() const { return view_; }

  private:
    void post(void (PreviewCoordinator::*event)());

    PreviewCoordinator coordinator_;
    WebView* view_;
    QTimer timeout_;
};

} // namespace veltaro
