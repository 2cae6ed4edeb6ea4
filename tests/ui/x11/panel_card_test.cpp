// The card as the screen shows it, over another window, with and without a compositor.

#include "app/popup_model.h"
#include "platform/x11/x11_panel_window_system.h"
#include "support/compositor.h"
#include "support/fake_pasteboard.h"
#include "support/fake_workspace.h"
#include "support/qt_application.h"
#include "support/window_manager.h"
#include "ui/popup_panel.h"
#include "ui/popup_view.h"
#include "ui/web_view_provider.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

namespace veltaro {
namespace {

// A window of black and white lines, as text lines behind the popup would be.
class StripedWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int y = 0; y < height(); ++y) {
            painter.fillRect(0, y, width(), 1, y % 2 ? Qt::black : Qt::white);
        }
    }
};

class PanelCardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::qtApplication();
        windowManager_ = test::startWindowManager();
        behind_ = std::make_unique<StripedWindow>();
    }

    // The striped window, and the ready page's panel over it.
    void show() {
        behind_->setGeometry(50, 50, 600, 400);
        behind_->show();
        ASSERT_TRUE(test::waitUntil([&] { return behind_->isVisible(); }));
        panel_ = std::make_unique<PopupPanel>(
            new PopupView(model_, {}, QColor(0x30, 0xB0, 0xC7),
                          ResultServices{pasteboard_, workspace_, webViews_}),
            windowSystem_);
        panel_->setGeometry(100, 100, 470, 246);
        panel_->orderFrontRegardless();
        ASSERT_TRUE(test::waitUntil([&] { return panel_->isVisible(); }));
        // Drawn: the header's empty middle shows the card's colour.
        ASSERT_TRUE(test::waitUntil([&] {
            return screenArea({250, 110, 1, 1}).pixel(0, 0) == card();
        }));
    }

    QRgb card() const { return panel_->palette().color(QPalette::Window).rgb(); }

    static QImage screenArea(const QRect& area) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage();
    }

    std::unique_ptr<test::ChildProcess> windowManager_;
    std::unique_ptr<StripedWindow> behind_;
    PopupModel model_;
    FakePasteboard pasteboard_;
    testing::FakeWorkspace workspace_;
    PluginWebViewProvider webViews_;
    X11PanelWindowSystem windowSystem_;
    std::unique_ptr<PopupPanel> panel_;
};

// Without a blur behind it, the card lets nothing of the window below show through: the
// header's empty middle is the card's colour over black and white lines.
TEST_F(PanelCardTest, IsOpaqueUnderACompositor) {
    const auto compositor = test::startCompositor();
    show();
    const QImage header = screenArea({240, 104, 60, 20});
    for (int y = 0; y < header.height(); ++y) {
        for (int x = 0; x < header.width(); ++x) {
            ASSERT_EQ(header.pixel(x, y), card()) << x << "," << y;
        }
    }
}

// Without a compositor the corners' transparent pixels would show black: the window's shape
// cuts them off, and the window behind shows there.
TEST_F(PanelCardTest, KeepsItsRoundedCornersWithoutACompositor) {
    show();
    const QImage corner = screenArea({100, 100, 3, 3});
    const QImage behind = screenArea({90, 100, 1, 3});
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(corner.pixel(0, y), behind.pixel(0, y)) << y;
    }
}

} // namespace
} // namespace veltaro
