#pragma once

#include "platform/permissions.h"

namespace veltaro::testing {

class FakePermissions : public Permissions {
  public:
    bool accessibility = true;
    bool capture = true;
    int accessibilityPrompts = 0;
    int captureRequests = 0;
    // What the user answers to the prompts.
    bool grantOnPrompt = false;

    bool accessibilityTrusted() override { return accessibility; }
    void requestAccessibilityWithPrompt() override {
        ++accessibilityPrompts;
        accessibility = accessibility || grantOnPrompt;
    }
    bool screenCaptureAllowed() override { return capture; }
    void requestScreenCapture() override {
        ++captureRequests;
        capture = capture || grantOnPrompt;
    }
};

} // namespace veltaro::testing
