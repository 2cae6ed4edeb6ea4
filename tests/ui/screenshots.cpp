// Renders every page of the popup in a light and a dark palette into PNG files:
//   ui_screenshots FOLDER
// For looking at the layout; the preview is left empty.

#include "app/popup_model.h"
#include "support/fake_pasteboard.h"
#include "support/fake_workspace.h"
#include "ui/popup_view.h"
#include "ui/web_view_provider.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>

using namespace veltaro;

namespace {

class NoWebViews : public WebViewProvider {
  public:
    // With null for an answer the popup is built without a web engine, so no page is fetched for
    // the pictures.
    WebView* createWebView(QWidget*) override { return nullptr; }
};

// Each colour is set without a colour group, so it holds for active, inactive and disabled widgets
// alike.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    palette.setColor(QPalette::WindowText, QColor(0xf2, 0xf2, 0xf2));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::Text, QColor(0xf2, 0xf2, 0xf2));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3d));
    palette.setColor(QPalette::ButtonText, QColor(0xf2, 0xf2, 0xf2));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    return palette;
}

// One picture: name starts the file name, and granted sets both permissions, while its opposite
// says that access was already asked for.
struct Shot {
    const char* name;
    State state;
    int height;
    bool granted;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Checked after QApplication has taken its own options out of argv, so with "-platform
    // offscreen FOLDER" argv[1] is still the folder.
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_screenshots FOLDER\n");
        return 2;
    }
    // The fixed style has to be set before the loop, because the light pass asks the current style
    // for its standard palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::vector<Reference> three{{Collection::quran, "2:255-257"},
                                       {Collection::tirmidhi, "2516"},
                                       {Collection::nasai, "3104"}};
    // Nine shots in two palettes give 18 files, such as setup-light.png and setup-dark.png.
    const std::vector<Shot> shots{
        {"loading", popup::Loading{"Reading near the pointer…"}, 156, true},
        {"message",
         popup::Message{"No reference found",
                        "Select a reference such as Quran 2:255 or Bukhari 1, then try again."},
         260, false},
        {"results-one", popup::Results{{{Collection::quran, "2:255"}}}, 540, true},
        {"results-three", popup::Results{three}, 580, true},
        {"ready", popup::Ready{}, 246, false},
        {"ready-granted", popup::Ready{}, 246, true},
        {"setup", popup::Setup{}, 274, false},
        {"selected-text-permission", popup::SelectedTextPermission{}, 250, false},
        {"sources", popup::Sources{}, 400, true},
    };
    FakePasteboard pasteboard;
    testing::FakeWorkspace workspace;
    NoWebViews webViews;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        for (const Shot& shot : shots) {
            // A new model for each shot keeps the query and permissions from carrying over to the
            // next one. It is declared before the view, so it is destroyed after it.
            PopupModel model;
            model.setAccessibilityAllowed(shot.granted);
            model.setCaptureAllowed(shot.granted);
            model.setAccessibilityRequested(!shot.granted);
            model.setState(shot.state);
            if (std::holds_alternative<popup::Message>(shot.state)) {
                model.setQuery("Quran 999:1");
            }
            PopupCallbacks callbacks{
                [](const std::string&) {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}};
            PopupView view(model, callbacks, QColor(0x30, 0xB0, 0xC7),
                           {pasteboard, workspace, webViews});
            view.resize(470, shot.height);
            view.show();
            // Pending show and layout events have to run before the grab, or the picture could
            // miss them.
            app.processEvents();
            const QString file = folder.filePath(QString::fromLatin1(shot.name) +
                                                 (dark ? "-dark.png" : "-light.png"));
            // The .png ending selects the format. The folder must exist already, as save does not
            // make it.
            view.grab().save(file);
        }
    }
    return 0;
}
