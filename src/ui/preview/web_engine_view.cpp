// The page preview's web engine, built as a plugin of its own and loaded on first use.
//
// The engine draws through OpenGL. Its widget would turn the whole popup window to OpenGL
// composition, which Qt does only by making the popup's native window anew (a blink, and on
// Wayland a window the compositor takes for another one). The engine's Qt Quick view in a
// window of its own, a child of the popup's, leaves the popup's window as it is.

#include "ui/web_view.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>

namespace veltaro {

namespace {

// One off-the-record profile for the process: the engine's cache stays in memory, so no
// page the user looked up is kept on disk.
QQuickWebEngineProfile& previewProfile() {
    static auto* profile = [] {
        auto* made = new QQuickWebEngineProfile(QCoreApplication::instance());
        made->setOffTheRecord(true);
        return made;
    }();
    return *profile;
}

QQmlComponent& viewComponent() {
    static auto* component = [] {
        auto* engine = new QQmlEngine(QCoreApplication::instance());
        auto* made = new QQmlComponent(engine, engine);
        made->setData("import QtQuick\nimport QtWebEngine\nWebEngineView { anchors.fill: parent }",
                      QUrl());
        return made;
    }();
    return *component;
}

class QuickWebView : public WebView {
    Q_OBJECT

  public:
    // None, with the reason on standard error, when the engine's view cannot be made (its
    // Qt Quick module missing).
    static QuickWebView* create(QWidget* parent) {
        QQmlComponent& component = viewComponent();
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("profile"), QVariant::fromValue(&previewProfile())}}));
        if (!item) {
            qWarning("Veltaro: cannot make the page preview: %s",
                     qPrintable(component.errorString()));
            return nullptr;
        }
        return new QuickWebView(item, parent);
    }

    ~QuickWebView() override { delete item_; }

    std::optional<std::string> currentURL() const override {
        const QUrl url = item_->property("url").toUrl();
        if (url.isEmpty()) {
            return std::nullopt;
        }
        return url.toString(QUrl::FullyEncoded).toStdString();
    }

    // A navigation to the address, with the default cache policy.
    void load(const std::string& url) override {
        item_->setProperty("url", QUrl(QString::fromStdString(url)));
    }

    void stop() override { QMetaObject::invokeMethod(item_, "stop"); }

  protected:
    // A click into the page gives it the keyboard. Qt does so only for a page that does not
    // have it, and some window managers (openbox at every click) give the focus to the
    // popup's window as they see the click, before the page gets it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            static_cast<QWindow*>(watched)->requestActivate();
        }
        return false;
    }

  private slots:
    void reportLoading(const QWebEngineLoadingInfo& loading) {
        switch (loading.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            reportStarted();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            reportFinished();
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            reportFailed();
            break;
        }
    }

  private:
    QuickWebView(QQuickItem* item, QWidget* parent) : WebView(parent), item_(item) {
        auto* window = new QQuickWindow;
        // Until the page draws, the window shows the popup's own background.
        window->setColor(palette().color(QPalette::Window));
        item_->setParentItem(window->contentItem());
        window->installEventFilter(this);
        connect(item_, SIGNAL(loadingChanged(QWebEngineLoadingInfo)), this,
                SLOT(reportLoading(QWebEngineLoadingInfo)));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The container owns the window.
        layout->addWidget(QWidget::createWindowContainer(window, this));
    }

    QQuickItem* item_;
};

} // namespace

} // namespace veltaro

extern "C" Q_DECL_EXPORT veltaro::WebView* veltaroCreateWebView(QWidget* parent) {
    return veltaro::QuickWebView::create(parent);
}

#include "web_engine_view.moc"
