#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace veltaro {

// An embedded browser view, as the page preview needs it. The web engine's implementation
// lives in a plugin of its own (see web_view_provider.h); this header is all the plugin and
// the popup share, so everything here is inline.
class WebView : public QWidget {
  public:
    struct Events {
        std::function<void()> started;
        std::function<void()> finished;
        // Also a load that ends before the page arrives.
        std::function<void()> failed;
    };

    using QWidget::QWidget;

    void setEvents(Events events) { events_ = std::move(events); }
    // The address the view shows or is loading; none before its first load.
    virtual std::optional<std::string> currentURL() const = 0;
    // Loads with the default cache policy.
    virtual void load(const std::string& url) = 0;
    virtual void stop() = 0;

  protected:
    void reportStarted() const { report(events_.started); }
    void reportFinished() const { report(events_.finished); }
    void reportFailed() const { report(events_.failed); }

  private:
    static void report(const std::function<void()>& event) {
        if (event) {
            event();
        }
    }

    Events events_;
};

// The plugin's one entry point, looked up by this name.
using CreateWebView = WebView* (*)(QWidget* parent);
inline constexpr const char* createWebViewSymbol = "veltaroCreateWebView";

} // namespace veltaro
