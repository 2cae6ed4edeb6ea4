#pragma once

#include "platform/accessibility.h"
#include "platform/common/atspi_element.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace veltaro {

class AtspiBus;
class AtspiObjects;

// The accessibility interface over AT-SPI, on a D-Bus connection of its own, so that it is
// safe on any thread. Each read is bounded as a whole by the messaging timeout in force for
// its element.
class AtspiAccessibility final : public Accessibility {
  public:
    // `busAddress`: the accessibility bus; by default AT_SPI_BUS_ADDRESS, else the address
    // that the session bus gives.
    explicit AtspiAccessibility(std::optional<std::string> busAddress = std::nullopt);

    // Always true: X11 lets every client read the selections and send input, so the reader's
    // later sources must stay open when AT-SPI is missing; an unreachable bus shows as
    // failed reads instead.
    bool isProcessTrusted() override { return true; }

    Element systemWide() override;
    Element application(Pid pid) override;

    void setMessagingTimeout(const Element& element, float seconds) override;

    AttributeRead attribute(const Element& element, Attribute name) override;
    // No attribute of AT-SPI can be set: the call is ignored.
    void setAttribute(const Element& element, Attribute name, bool value) override;
    AttributeRead parameterizedAttribute(const Element& element, ParameterizedAttribute name,
                                         const AttributeValue& parameter) override;

    std::optional<Element> elementAtPosition(const Element& application, float x, float y) override;

    bool equal(const Element& a, const Element& b) override;

  private:
    using Deadline = std::chrono::steady_clock::time_point;

    std::shared_ptr<const AtspiBus> bus(Deadline deadline);
    Deadline deadlineFor(const AtspiElement* element) const;
    std::optional<Pid> processOf(const AtspiObjects& objects, const std::string& busName);
    AttributeRead read(const AtspiObjects& objects, const AtspiElementPtr& element, Attribute name);

    const std::optional<std::string> busAddress_;
    std::atomic<int> defaultTimeoutMilliseconds_{1000};
    std::mutex busMutex_;
    std::shared_ptr<const AtspiBus> bus_;
    std::mutex processesMutex_;
    std::unordered_map<std::string, Pid> processes_; // unique bus names are never reused
};

} // namespace veltaro
