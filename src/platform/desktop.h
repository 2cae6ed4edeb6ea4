/*
 * Gathers references to the platform interfaces in one aggregate: a copy shares the same services
 * and owns none, so they must outlive it.
 */
#pragma once

#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/executor.h"
#include "platform/files.h"
#include "platform/hot_keys.h"
#include "platform/mouse_monitor.h"
#include "platform/pasteboard.h"
#include "platform/permissions.h"
#include "platform/preferences.h"
#include "platform/screen_capture.h"
#include "platform/screens.h"
#include "platform/status_item.h"
#include "platform/text_recognizer.h"
#include "platform/workspace.h"

namespace veltaro {

// Every desktop service the application uses, owned by whoever built the backend.
struct Desktop {
    // References have no default, so an initialiser must bind every member, in this order.
    Accessibility& accessibility;
    Pasteboard& pasteboard;
    PrimarySelection& primarySelection;
    CopyKeystroke& copyKeystroke;
    Screens& screens;
    ScreenCapture& screenCapture;
    TextRecognizer& textRecognizer;
    HotKeys& hotKeys;
    MouseMonitor& mouseMonitor;
    StatusBar& statusBar;
    Permissions& permissions;
    Workspace& workspace;
    Preferences& preferences;
    Files& files;
    Clock& clock;
    // Background work returns through postToMain() before it touches main-thread services such as
    // hotKeys and mouseMonitor.
    Executor& executor;
};

} // namespace veltaro
