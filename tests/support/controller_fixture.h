#pragma once

#include "app/app_delegate.h"
#include "support/fake_files.h"
#include "support/fake_hot_keys.h"
#include "support/fake_mouse_monitor.h"
#include "support/fake_permissions.h"
#include "support/fake_popup.h"
#include "support/fake_preferences.h"
#include "support/fake_screens.h"
#include "support/fake_status_bar.h"
#include "support/fake_text_capture.h"
#include "support/fake_workspace.h"
#include "support/manual_executor.h"

#include <gtest/gtest.h>

namespace veltaro::testing {

// A controller on a fake desktop: one 1440 × 900 display, both permissions granted, the
// pointer in the middle, nothing selected.
class ControllerTest : public ::testing::Test {
  public:
    ControllerTest() {
        screens.setSingle({0, 0, 1440, 900});
        screens.pointer = {700, 450};
    }

    const State& state() const { return app->model().state(); }
    PopupRecord& window() { return popupFactory.window; }
    PopupCallbacks& callbacks() { return popupFactory.callbacks; }

    FakeScreens screens;
    FakeHotKeys hotKeys;
    FakeMouseMonitor mouseMonitor;
    FakeStatusBar statusBar;
    FakePermissions permissions;
    FakeWorkspace workspace;
    FakePreferences preferences;
    FakeFiles files;
    ManualExecutor executor;
    FakeTextCapture textCapture;
    FakePopupViewFactory popupFactory;
    // Last, so that it goes before the desktop it uses.
    std::shared_ptr<AppDelegate> app =
        AppDelegate::create({screens, hotKeys, mouseMonitor, statusBar, permissions, workspace,
                             preferences, files, executor},
                            textCapture, popupFactory);
};

} // namespace veltaro::testing
