#pragma once

namespace veltaro {

// The two permissions a lookup in another application needs. Main thread, except
// accessibilityTrusted, which the selection reader also asks on its thread.
class Permissions {
  public:
    virtual ~Permissions() = default;

    virtual bool accessibilityTrusted() = 0;
    // Asks with the desktop's own prompt where there is one.
    virtual void requestAccessibilityWithPrompt() = 0;
    virtual bool screenCaptureAllowed() = 0;
    virtual void requestScreenCapture() = 0;
};

} // namespace veltaro
