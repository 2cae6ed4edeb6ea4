#pragma once

namespace veltaro {

// Turns the accessibility bus on for the session (org.a11y.Status IsEnabled), which is what
// makes applications offer their selections through AT-SPI. Sent without waiting.
void switchAccessibilityOn();

} // namespace veltaro
