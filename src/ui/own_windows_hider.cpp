/*
 * Returns two functions that share one list: the first suspends the shown popup panels and returns
 * their window ids, the second resumes the panels listed and empties the list.
 */
#include "ui/own_windows_hider.h"

#include "ui/popup_panel.h"

#include <QApplication>
#include <QPointer>
#include <vector>

namespace veltaro {

namespace {

// Blocks until the work has run, so it must not be called on the main thread, which would then
// wait for itself.
void onMainThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

} // namespace

OwnWindowsHider mainThreadWindowsHider() {
    // The panels taken off for the grab in progress; the capture serialises its grabs.
    auto suspended = std::make_shared<std::vector<QPointer<PopupPanel>>>();
    return {
        [suspended] {
            std::vector<NativeWindow> windows;
            onMainThread([&] {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    auto* panel = dynamic_cast<PopupPanel*>(window);
                    // A panel that was not shown is not listed, so the second step does not bring
                    // it up.
                    if (panel && panel->suspend()) {
                        suspended->emplace_back(panel);
                        windows.push_back(panel->winId());
                    }
                }
            });
            return windows;
        },
        [suspended] {
            onMainThread([suspended] {
                for (const QPointer<PopupPanel>& panel : *suspended) {
                    // Null if the panel was deleted during the grab.
                    if (panel) {
                        panel->resume();
                    }
                }
                suspended->clear();
            });
        },
    };
}

} // namespace veltaro
