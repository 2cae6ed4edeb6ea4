#pragma once

#include "platform/accessibility.h"
#include "platform/geometry.h"

#include <functional>
#include <optional>

namespace veltaro {

// AT-SPI on Wayland: toolkits know no global positions, so what they report as screen
// positions are relative to their window's surface. A point is looked up in the focused
// window once it is made relative to that window's surface; where the surface is not known
// there is no element at any point. Everything else is the wrapped interface's. Any thread.
class WindowRelativeAccessibility final : public Accessibility {
  public:
    // focusedSurface: the focused window's surface in the upper-left global space, or none;
    // safe to call on any thread.
    WindowRelativeAccessibility(Accessibility& accessibility,
                                std::function<std::optional<Rect>()> focusedSurface)
        : accessibility_(accessibility), focusedSurface_(std::move(focusedSurface)) {}

    bool isProcessTrusted() override { return accessibility_.isProcessTrusted(); }
    Element systemWide() override { return accessibility_.systemWide(); }
    Element application(Pid pid) override { return accessibility_.application(pid); }
    void setMessagingTimeout(const Element& element, float seconds) override {
        accessibility_.setMessagingTimeout(element, seconds);
    }
    AttributeRead attribute(const Element& element, Attribute name) override {
        return accessibility_.attribute(element, name);
    }
    void setAttribute(const Element& element, Attribute name, bool value) override {
        accessibility_.setAttribute(element, name, value);
    }
    AttributeRead parameterizedAttribute(const Element& element, ParameterizedAttribute name,
                                         const AttributeValue& parameter) override {
        return accessibility_.parameterizedAttribute(element, name, parameter);
    }
    std::optional<Element> elementAtPosition(const Element& application, float x, float y) override;
    bool equal(const Element& a, const Element& b) override { return accessibility_.equal(a, b); }

  private:
    Accessibility& accessibility_;
    std::function<std::optional<Rect>()> focusedSurface_;
};

} // namespace veltaro
