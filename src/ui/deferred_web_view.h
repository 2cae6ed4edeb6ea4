#pragma once

#include "ui/web_view.h"

#include <functional>

namespace veltaro {

// Stands in for the engine's web view until it has been drawn once, and only then makes that
// view inside itself. Starting the engine takes longer than showing the rest of the popup
// (the first time it loads the engine and OpenGL): the popup thus shows at once, and the page
// comes in its place. A load asked for meanwhile counts as started and waits for the engine.
class DeferredWebView : public WebView {
  public:
    // The engine's view in `parent`; none when no engine can be had.
    using MakeView = std::function<WebView*(QWidget* parent)>;

    DeferredWebView(MakeView makeView, QWidget* parent);

    std::optional<std::string> currentURL() const override;
    void load(const std::string& url) override;
    void stop() override;

    // None until the engine's view is made, and where it cannot be.
    WebView* engineView() const { return view_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void makeEngineView();

    MakeView makeView_;
    bool scheduled_ = false;
    WebView* view_ = nullptr;
    std::optional<std::string> waiting_;
};

} // namespace veltaro
