#pragma once

#include <QString>
#include <memory>

class QLibrary;
class QWidget;

namespace veltaro {

class WebView;

// Makes the preview's web views. Main thread.
class WebViewProvider {
  public:
    virtual ~WebViewProvider() = default;

    // A new view owned by `parent`; none when no web engine can be had.
    virtual WebView* createWebView(QWidget* parent) = 0;
};

// Loads the web engine plugin when the first view is first drawn, so an idle Veltaro does
// not carry the web engine, and the popup does not wait for it. It looks next to the
// executable first, then in the build tree.
class PluginWebViewProvider : public WebViewProvider {
  public:
    PluginWebViewProvider();
    ~PluginWebViewProvider() override;

    // A DeferredWebView; none once the plugin has failed to load.
    WebView* createWebView(QWidget* parent) override;
    bool isLoaded() const;

  private:
    WebView* createEngineView(QWidget* parent);

    std::unique_ptr<QLibrary> library_;
    bool failed_ = false;
};

} // namespace veltaro
