/*
 * Hands out placeholder views at once and fetches the real ones through a dynamically loaded
 * library. createWebView wraps createEngineView in a callback; the callback's first run walks
 * candidatePaths, loads the first library that works and keeps it in library_, and later runs only
 * resolve the factory symbol. When no candidate loads, failed_ stops both further searches and
 * further placeholders.
 */
#include "ui/web_view_provider.h"

#include "ui/deferred_web_view.h"
#include "ui/web_engine_setup.h"
#include "ui/web_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace veltaro {

namespace {

QStringList candidatePaths() {
    const QString programs = QCoreApplication::applicationDirPath();
    QStringList paths{programs + QStringLiteral("/libveltaro_preview.so"),
                      programs +
                          QStringLiteral("/" VELTARO_PREVIEW_INSTALL_DIR "/libveltaro_preview.so")};
#ifdef VELTARO_PREVIEW_BUILD_PATH
    paths << QStringLiteral(VELTARO_PREVIEW_BUILD_PATH);
#endif
    return paths;
}

} // namespace

PluginWebViewProvider::PluginWebViewProvider() = default;

// The library stays loaded for the whole run: unloading a web engine is not supported.
PluginWebViewProvider::~PluginWebViewProvider() = default;

bool PluginWebViewProvider::isLoaded() const {
    return library_ && library_->isLoaded();
}

WebView* PluginWebViewProvider::createWebView(QWidget* parent) {
    if (failed_) {
        return nullptr;
    }
    // The callback captures this, so the provider must outlive the views that may still call it.
    return new DeferredWebView([this](QWidget* host) { return createEngineView(host); }, parent);
}

WebView* PluginWebViewProvider::createEngineView(QWidget* parent) {
    if (!library_ && !failed_) {
        for (const QString& path : candidatePaths()) {
            // A missing candidate is passed over silently; the warning is kept for a file that
            // exists but does not load.
            if (!QFileInfo::exists(path)) {
                continue;
            }
            auto library = std::make_unique<QLibrary>(path);
            // The engine looks for the shared OpenGL context as it loads.
            createSharedOpenGLContext();
            if (library->load()) {
                library_ = std::move(library);
                break;
            }
            qWarning("Veltaro: cannot load the page preview: %s",
                     qPrintable(library->errorString()));
        }
        failed_ = !library_;
    }
    if (!library_) {
        return nullptr;
    }
    auto create = reinterpret_cast<CreateWebView>(library_->resolve(createWebViewSymbol));
    return create ? create(parent) : nullptr;
}

} // namespace veltaro
