#include "ui/own_windows_hider.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace veltaro {

namespace {

void onMainThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

} // namespace

OwnWindowsHider mainThreadWindowsHider() {
    // The windows hidden for the grab in progress; the capture serialises its grabs.
    auto hidden = std::make_shared<std::vector<QPointer<QWidget>>>();
    return {
        [hidden] {
            onMainThread([hidden] {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (window->isVisible()) {
                        hidden->emplace_back(window);
                        window->hide();
                    }
                }
            });
        },
        [hidden] {
            onMainThread([hidden] {
                for (const QPointer<QWidget>& window : *hidden) {
                    if (window) {
                        window->show();
                    }
                }
                hidden->clear();
            });
        },
    };
}

} // namespace veltaro
