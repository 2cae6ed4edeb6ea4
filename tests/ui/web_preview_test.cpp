#include "ui/page_preview_pane.h"
#include "ui/web_view.h"
#include "ui/web_view_provider.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace veltaro {
namespace {

bool webEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// python3's HTTP server on a free loopback port, serving one page; stopped with the test.
class PageServer {
  public:
    PageServer() {
        QFile page(folder_.filePath(QStringLiteral("verse.html")));
        page.open(QIODevice::WriteOnly);
        page.write("<html><body><h1>Verse</h1></body></html>");
        page.close();
        server_.start(QStringLiteral("python3"),
                      {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                       QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("--directory"), folder_.path()});
        const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QString output;
        // A server that never tells its port leaves port() 0, which the test checks.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(server_.readAllStandardOutput());
                const auto match = serving.match(output);
                port_ = match.hasMatch() ? match.captured(1).toInt() : 0;
                return port_ != 0 || server_.state() == QProcess::NotRunning;
            },
            10000));
    }
    ~PageServer() {
        server_.kill();
        server_.waitForFinished();
    }
    int port() const { return port_; }

  private:
    QTemporaryDir folder_;
    QProcess server_;
    int port_ = 0;
};

int refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// The engine loads once its first view is drawn, and its spinner ends on success and on
// failure. One test, so that no other test of this process has mapped the engine before.
TEST(WebPreviewPluginTest, LoadsOnFirstUseAndEndsLoadingOnSuccessAndFailure) {
    PluginWebViewProvider provider;
    EXPECT_FALSE(webEngineMapped());

    PageServer server;
    ASSERT_NE(server.port(), 0);
    const std::string page = "http://127.0.0.1:" + std::to_string(server.port()) + "/verse.html";
    PreviewModel model;
    bool everLoading = false;
    auto subscription = model.subscribe([&] { everLoading |= model.isLoading(); });
    auto pane = std::make_unique<PagePreviewPane>(page, model, provider);
    ASSERT_NE(pane->webView(), nullptr);
    EXPECT_FALSE(provider.isLoaded());
    pane->resize(470, 400);
    pane->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.isLoaded(); }, 30000));
    EXPECT_TRUE(webEngineMapped());
    ASSERT_TRUE(QTest::qWaitFor([&] { return everLoading; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 60000));
    EXPECT_EQ(pane->webView()->currentURL(), page);

    everLoading = false;
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/1";
    pane->update(refused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return everLoading; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 60000));
    model.unsubscribe(subscription);
    pane.reset();
}

} // namespace
} // namespace veltaro
